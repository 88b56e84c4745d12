#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// A literal the language cannot read ends the whole compilation: the lines after it are not read.
struct LiteralIlegivel {
    int mensagem;      // the compiler's text number
    std::string texto; // the literal as written
};

// Token cursor over the source lines (Windows-1252 bytes). Cuts the current line into tokens on
// demand, keeps each token's text in lower case and as written, can step back one token, and
// reads the lines of included files right after the line that included them. The lines are read
// where they lie (the caller's strings or one text per file): nothing is copied per line.
class Lexer {
public:
    explicit Lexer(std::vector<std::string>& linhas);
    // The text stays the caller's and must outlive the lexer; Concluir writes nothing back.
    explicit Lexer(std::string_view texto);
    ~Lexer();
    Lexer(const Lexer&) = delete;
    Lexer& operator=(const Lexer&) = delete;

    // Throws LiteralIlegivel for a quoted text without its closing quote.
    int ProximoToken();
    void Voltar() { coluna_ = inicioToken_; }
    void ProximaLinha();

    // 0-based index of the current line in the source as expanded by the includes.
    std::uint32_t Linha() const { return linha_; }
    // Every line has been read.
    bool Fim() const { return !temLinha_; }
    const std::string& TextoMinusculo() const { return minusculo_; }
    const std::string& TextoEscrito() const { return escrito_; }

    // The lines are read right after the current one, in order. `origem` tags them: Origem()
    // answers it while they (or lines they include) are read; the caller's own lines have -1.
    void InserirLinhas(std::vector<std::string> novas, int origem);
    // The same for a text (Windows-1252), cut into lines at CR LF, LF or CR.
    void InserirTexto(std::string texto, int origem);

    int Origem() const { return origem_; }

    // Writes the source as expanded so far (lines not read yet included) into the caller's list.
    void Concluir();

    // Classifies a lower-case token text.
    static int Classificar(std::string_view texto);
    // Lines of a text as the lexer cuts them: CR LF, LF or CR ends one; a final break adds none.
    static std::size_t ContarLinhas(std::string_view texto);

private:
    // The lines of one file (or of the caller's list), where they lie.
    struct Arquivo {
        std::vector<std::string>* original = nullptr; // the caller's list, moved out by Concluir
        std::vector<std::string> strings;             // or lines handed over as strings
        std::string texto;                            // or a text handed over whole
        std::vector<std::string_view> linhas;
    };
    // A source being read. Each file's lines stay where they were read into; the expansion is put
    // together once, by Concluir.
    struct Fonte {
        Arquivo* arquivo;
        std::size_t proxima;
        std::size_t inicioTrecho; // first line not yet part of a trecho
        int origem;
    };
    struct Trecho {
        Arquivo* arquivo;
        std::size_t inicio, fim;
    };

    void Iniciar(std::unique_ptr<Arquivo> principal);
    void Inserir(std::unique_ptr<Arquivo> arquivo, int origem);
    int LerCitacao(std::string_view linha, char aspa, int tipo);
    int LerAcumulando(std::string_view linha);
    void Avancar();

    std::vector<std::unique_ptr<Arquivo>> arquivos_; // the caller's first
    std::vector<Fonte> pilha_;                       // innermost last
    std::vector<Trecho> trechos_; // of the expansion, in order, for the sources already left
    std::string_view atual_;
    bool temLinha_ = false;
    int origem_ = -1;
    std::uint32_t linha_ = 0;
    std::int32_t coluna_ = 1; // 1-based index of the next character to examine
    std::int32_t inicioToken_ = 1;
    std::string minusculo_;
    std::string escrito_;
};
