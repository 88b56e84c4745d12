// Token kinds and texts of the assembler's lexer.

#include <gtest/gtest.h>

#include <chrono>

#include "Lexer.h"

namespace {

struct Token {
    int tipo;
    std::string minusculo;
    std::string escrito;
    bool operator==(const Token&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << t.tipo << ", '" << t.minusculo << "', '" << t.escrito << "'}";
}

// Reads the first line up to and including the end-of-line token.
std::vector<Token> Ler(const std::string& linha) {
    std::vector<std::string> linhas = {linha};
    Lexer lexer(linhas);
    std::vector<Token> tokens;
    for (int i = 0; i < 20; ++i) {
        const int tipo = lexer.ProximoToken();
        tokens.push_back({tipo, lexer.TextoMinusculo(), lexer.TextoEscrito()});
        if (tipo == tkFimLinha)
            break;
    }
    return tokens;
}

TEST(Lexer, TokensOfALine) {
    using T = std::vector<Token>;
    struct Caso {
        std::string linha;
        T tokens;
    };
    const Caso casos[] = {
        {"", T{{14, "", ""}}},
        {"// comentário", T{{14, "", ""}}},
        {"  .DB 1", T{{16, ".db", ".DB"}, {10, "1", "1"}, {14, "", ""}}},
        {"loop: jump loop", T{{2, "loop:", "loop:"}, {9, "jump", "jump"}, {9, "loop", "loop"}, {14, "", ""}}},
        {"x[3]", T{{9, "x", "x"}, {13, "[", "["}, {10, "3", "3"}, {13, "]", "]"}, {14, "", ""}}},
        {"a:b", T{{2, "a:", "a:"}, {9, "b", "b"}, {14, "", ""}}},
        {"nop//x", T{{9, "nop", "nop"}, {14, "", ""}}},
        {"\tNop\t", T{{9, "nop", "Nop"}, {14, "", ""}}},
        {"'AbC'", T{{8, "abc", "AbC"}, {14, "", ""}}},
        {"\"a // b\"", T{{7, "a // b", "a // b"}, {14, "", ""}}},
        {"'it''s'", T{{8, "it", "it"}, {8, "s", "s"}, {14, "", ""}}},
        {"&(),", T{{13, "&", "&"}, {13, "(", "("}, {13, ")", ")"}, {13, ",", ","}, {14, "", ""}}},
        {"'aberto", T{{15, "'aberto", "'aberto"}, {14, "", ""}}},
        {std::string("nop\0add", 7), T{{9, "nop", "nop"}, {14, "", ""}}},
        {"Nop\r", T{{9, "nop", "Nop"}, {14, "", ""}}},
        {".db 1\r\n", T{{16, ".db", ".db"}, {10, "1", "1"}, {14, "", ""}}},
        {"\r", T{{14, "", ""}}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Ler(c.linha), c.tokens) << c.linha;
}

TEST(Lexer, Classification) {
    struct Caso {
        const char* texto;
        int tipo;
    };
    const Caso casos[] = {
        {"0", 10},       {"7", 10},    {"-12", 10},    {"007", 15},        {"-0", 15},
        {"+5", 15},      {"1.5", 11},  {"-0.25", 11},  {"0.5", 11},        {"12.0", 11},
        {".5", 15},      {"1.", 15},   {"0x1f", 12},   {"0x12345678", 12}, {"0x123456789", 15},
        {"0x", 15},      {"0xg", 15},  {"abc", 9},     {"_a1_b", 9},       {"a1:", 2},
        {"a-b", 15},     {"a.b", 15},  {"1abc", 15},   {":", 15},          {"", 15},
        {".define", 0},  {".var", 1},  {".export", 3}, {".import", 4},     {".attr", 5},
        {".include", 6}, {".db", 16},  {".dw", 17},    {".dd", 18},        {".df", 19},
        {".dc", 20},     {".inc", 15}, {"\xe7", 15},   {"a\xe7", 15},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Lexer::Classificar(c.texto), c.tipo) << c.texto;
}

TEST(Lexer, LongTokensAreClassifiedInLinearTime) {
    // Backtracking over a long run made the matcher give up (20,000 characters) or take seconds.
    for (const std::size_t n : {std::size_t{20000}, std::size_t{1000000}}) {
        const std::string a(n, 'a'), um(n, '1');
        struct Caso {
            std::string texto;
            int tipo;
        };
        const Caso casos[] = {
            {a, tkIdentificador},  {a + "$", tkInvalido},         {"_" + um, tkIdentificador},
            {a + ":", tkLabel},    {a + "$:", tkInvalido},        {a + "1:x", tkInvalido},
            {um, tkDecimal},       {"-" + um, tkDecimal},         {um + "x", tkInvalido},
            {um + ".5", tkFracao}, {um + ".5x", tkInvalido},      {"-" + um + ".", tkInvalido},
            {"0." + um, tkFracao}, {"0." + um + "a", tkInvalido}, {"0x" + um, tkInvalido},
        };
        const auto inicio = std::chrono::steady_clock::now();
        for (const auto& c : casos)
            EXPECT_EQ(Lexer::Classificar(c.texto), c.tipo) << c.texto.substr(0, 8) << "... " << n;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), 5.0) << n;
    }
}

TEST(Lexer, ControlCharactersAfterALongTokenAreDroppedInLinearTime) {
    const std::string a(100000, 'a');
    const auto inicio = std::chrono::steady_clock::now();
    EXPECT_EQ(
        Ler(a + std::string(100000, '\v') + " nop"),
        (std::vector<Token>{{tkIdentificador, a, a}, {tkIdentificador, "nop", "nop"}, {tkFimLinha, "", ""}}));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), 5.0);
}

TEST(Lexer, StepBackReturnsTheSameToken) {
    std::vector<std::string> linhas = {"  Load 5"};
    Lexer lexer(linhas);
    EXPECT_EQ(lexer.ProximoToken(), tkIdentificador);
    lexer.Voltar();
    EXPECT_EQ(lexer.ProximoToken(), tkIdentificador);
    EXPECT_EQ(lexer.TextoEscrito(), "Load");
    EXPECT_EQ(lexer.TextoMinusculo(), "load");
    EXPECT_EQ(lexer.ProximoToken(), tkDecimal);
}

TEST(Lexer, IncludedLinesAreReadNext) {
    std::vector<std::string> linhas = {"a", "b", "c", "d", ".include", "z"};
    Lexer lexer(linhas);
    for (int i = 0; i < 4; ++i)
        lexer.ProximaLinha();
    lexer.InserirLinhas({"x", "y"}, 0);
    EXPECT_EQ(lexer.Origem(), -1); // still on the `.include` line
    lexer.ProximaLinha();
    EXPECT_EQ(lexer.Linha(), 5u);
    EXPECT_EQ(lexer.Origem(), 0);
    EXPECT_EQ(lexer.ProximoToken(), tkIdentificador);
    EXPECT_EQ(lexer.TextoMinusculo(), "x");
    lexer.ProximaLinha();
    lexer.ProximaLinha();
    EXPECT_EQ(lexer.Linha(), 7u);
    EXPECT_EQ(lexer.Origem(), -1);
    EXPECT_EQ(lexer.ProximoToken(), tkIdentificador);
    EXPECT_EQ(lexer.TextoMinusculo(), "z");
    lexer.ProximaLinha();
    EXPECT_TRUE(lexer.Fim());
    lexer.Concluir();
    EXPECT_EQ(linhas, (std::vector<std::string>{"a", "b", "c", "d", ".include", "x", "y", "z"}));
}

// Reads `linhas` to the end, or `paradas` lines, inserting at the lines named by the script.
std::vector<std::string>
Expandir(std::vector<std::string> linhas,
         const std::vector<std::pair<std::string, std::vector<std::string>>>& inserir, std::size_t paradas,
         std::string& lidas) {
    Lexer lexer(linhas);
    int origem = 0;
    for (std::size_t n = 0; n < paradas && !lexer.Fim(); ++n) {
        lexer.ProximoToken();
        const std::string texto = lexer.TextoMinusculo();
        lidas += texto + std::to_string(lexer.Origem()) + " ";
        for (const auto& [linha, novas] : inserir)
            if (linha == texto)
                lexer.InserirLinhas(novas, origem++);
        lexer.ProximaLinha();
    }
    lexer.Concluir();
    return linhas;
}

TEST(Lexer, TheExpansionIsWrittenBackInReadingOrder) {
    using L = std::vector<std::string>;
    const std::vector<std::pair<std::string, L>> inserir = {
        {"i1", {"a", "i2"}}, // i2 is the last line of what i1 inserted
        {"i2", {"b"}},
        {"i3", {}},
    };
    const L todas = {"p", "i1", "a", "i2", "b", "q", "i3", "r"};
    struct Caso {
        std::size_t paradas;
        std::string lidas; // each line's first token and its origin tag
        L expandidas;
    };
    // Stopped early, the lines not read yet keep their places after the ones read.
    const Caso casos[] = {
        {100, "p-1 i1-1 a0 i20 b1 q-1 i3-1 r-1 ", todas},
        {4, "p-1 i1-1 a0 i20 ", todas},
        {1, "p-1 ", {"p", "i1", "q", "i3", "r"}},
    };
    for (const auto& c : casos) {
        std::string lidas;
        EXPECT_EQ(Expandir({"p", "i1", "q", "i3", "r"}, inserir, c.paradas, lidas), c.expandidas)
            << c.paradas;
        EXPECT_EQ(lidas, c.lidas) << c.paradas;
    }
}

} // namespace
