#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Kinds of token. The numbers are fixed: the parser keeps the kind of every token it reads.
enum TipoToken : int {
    tkDefine = 0,
    tkVar = 1,
    tkLabel = 2, // identifier immediately followed by ':'
    tkExport = 3,
    tkImport = 4,
    tkAttr = 5,
    tkInclude = 6,
    tkTexto = 7,    // double-quoted
    tkCaracter = 8, // single-quoted
    tkIdentificador = 9,
    tkDecimal = 10,
    tkFracao = 11,
    tkHexadecimal = 12,
    tkPontuacao = 13, // & ( ) , [ ]
    tkFimLinha = 14,
    tkInvalido = 15,
    tkDb = 16,
    tkDw = 17,
    tkDd = 18,
    tkDf = 19,
    tkDc = 20,
};

// Token cursor over the source lines (Windows-1252 bytes). Cuts the current line into tokens on
// demand, keeps each token's text in lower case and as written, can step back one token, and
// reads the lines of included files right after the line that included them.
class Lexer {
public:
    explicit Lexer(std::vector<std::string>& linhas);

    int ProximoToken();
    void Voltar() { coluna_ = inicioToken_; }
    void ProximaLinha();

    // 0-based index of the current line in the source as expanded by the includes.
    std::uint32_t Linha() const { return linha_; }
    // Every line has been read.
    bool Fim() const { return atual_ == nullptr; }
    const std::string& TextoMinusculo() const { return minusculo_; }
    const std::string& TextoEscrito() const { return escrito_; }

    // The lines are read right after the current one, in order. `origem` tags them: Origem()
    // answers it while they (or lines they include) are read; the caller's own lines have -1.
    void InserirLinhas(std::vector<std::string> novas, int origem);
    int Origem() const { return origem_; }

    // Writes the source as expanded so far (lines not read yet included) into the caller's list.
    void Concluir();

    // Classifies a lower-case token text.
    static int Classificar(const std::string& texto);

private:
    // A source being read: the caller's lines or an included file's. Each file's lines stay where
    // they were read into; the expansion is put together once, by Concluir.
    struct Fonte {
        std::vector<std::string>* linhas;
        std::size_t proxima;
        std::size_t inicioTrecho; // first line not yet part of a trecho
        int origem;
    };
    struct Trecho {
        std::vector<std::string>* linhas;
        std::size_t inicio, fim;
    };

    int LerCitacao(const std::string& linha, char aspa, int tipo);
    void Avancar();

    std::vector<std::string>* principal_;
    std::vector<Fonte> pilha_; // innermost last
    std::vector<std::unique_ptr<std::vector<std::string>>> incluidas_;
    std::vector<Trecho> trechos_; // of the expansion, in order, for the sources already left
    const std::string* atual_ = nullptr;
    int origem_ = -1;
    std::uint32_t linha_ = 0;
    std::int32_t coluna_ = 1; // 1-based index of the next character to examine
    std::int32_t inicioToken_ = 1;
    std::string minusculo_;
    std::string escrito_;
};
