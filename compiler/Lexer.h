#pragma once

#include <cstdint>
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
// inserts the lines of included files into the source.
class Lexer {
public:
    explicit Lexer(std::vector<std::string>& linhas) : linhas_(&linhas) {}

    int ProximoToken();
    void Voltar() { coluna_ = inicioToken_; }
    void ProximaLinha() {
        ++linha_;
        coluna_ = 1;
    }

    std::uint32_t Linha() const { return linha_; }
    const std::string& TextoMinusculo() const { return minusculo_; }
    const std::string& TextoEscrito() const { return escrito_; }

    // Inserts the lines right after the current one, in order.
    void InserirLinhas(const std::vector<std::string>& novas);

    // Classifies a lower-case token text.
    static int Classificar(const std::string& texto);

private:
    int LerCitacao(const std::string& linha, char aspa, int tipo);

    std::vector<std::string>* linhas_;
    std::uint32_t linha_ = 0;
    std::int32_t coluna_ = 1; // 1-based index of the next character to examine
    std::int32_t inicioToken_ = 1;
    std::string minusculo_;
    std::string escrito_;
};
