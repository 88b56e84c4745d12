// Token kinds and texts of the assembler's lexer.

#include <boost/regex.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "Lexer.h"
#include "MensagensCompilador.h"
#include "Windows1252.h"

namespace {

// Checks how the lexer splits assembler source into tokens, comparing kinds and texts with
// expected values. One helper collects a single line's tokens with its end-of-line token; another
// flattens a whole text into a string of kinds and written texts. A lexer is built on a vector of
// lines or on one contiguous text; callers pull tokens with ProximoToken, read the texts of the
// token just returned, and step with ProximaLinha until Fim. Other tests hold the classifier
// against regular expressions, bound the time spent on long input, and follow lines inserted while
// reading until Concluir writes them back.
struct Token {
    int tipo;
    std::string minusculo;
    std::string escrito;
    // Vector comparison in EXPECT_EQ needs this; all three members must match, so a token with the
    // right kind but the wrong letter case still fails.
    bool operator==(const Token&) const = default;
};

// GoogleTest prints through this operator when a comparison fails; without it a mismatch would
// show as raw bytes.
std::ostream& operator<<(std::ostream& os, const Token& t) {
    return os << "{" << t.tipo << ", '" << t.minusculo << "', '" << t.escrito << "'}";
}

// Reads the first line up to and including the end-of-line token.
std::vector<Token> Ler(const std::string& linha) {
    std::vector<std::string> linhas = {linha};
    Lexer lexer(linhas);
    std::vector<Token> tokens;
    // The limit of 20 ends the loop even if no end-of-line token ever comes. The result would then
    // lack its closing token and the caller's comparison would fail instead of hanging.
    for (int i = 0; i < 20; ++i) {
        const int tipo = lexer.ProximoToken();
        // The texts belong to the token just returned, so they are copied before the next call to
        // ProximoToken.
        tokens.push_back({tipo, lexer.TextoMinusculo(), lexer.TextoEscrito()});
        if (tipo == tkFimLinha)
            break;
    }
    return tokens;
}

TEST(Lexer, TokensOfALine) {
    using T = std::vector<Token>;
    // Kinds are written as numbers on purpose of comparison with the constants' values:
    // renumbering the token constants makes these rows fail.
    struct Caso {
        std::string linha;
        T tokens;
    };
    // Quotes are stripped and shield `//` from being a comment. A doubled quote is no escape:
    // `'it''s'` gives two texts, `it` and `s`. The explicit length 7 keeps the NUL inside the
    // string; what follows the NUL on that line yields no token.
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
        {std::string("nop\0add", 7), T{{9, "nop", "nop"}, {14, "", ""}}},
        {"Nop\r", T{{9, "nop", "Nop"}, {14, "", ""}}},
        {".db 1\r\n", T{{16, ".db", ".db"}, {10, "1", "1"}, {14, "", ""}}},
        {"\r", T{{14, "", ""}}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Ler(c.linha), c.tokens) << c.linha;
}

// A quoted text runs to its closing quote; without one the line cannot be read at all.
TEST(Lexer, AQuoteWithoutItsClosingQuoteCannotBeRead) {
    // Each pair holds a line and the text the exception must carry: from the unmatched opening
    // quote, included, to the end of the line, with its letter case kept. In `.dc 'a', 'B c` the
    // closed `'a'` is read normally and the text is `'B c`.
    const std::pair<std::string, std::string> casos[] = {
        {"'aberto", "'aberto"},
        {".dc 'a', 'B c", "'B c"},
        {".include \"x.inc", "\"x.inc"},
        {"\"", "\""},
    };
    for (const auto& [linha, texto] : casos) {
        std::vector<std::string> linhas = {linha};
        Lexer lexer(linhas);
        try {
            // The empty body is enough, since the exception is expected out of ProximoToken
            // itself. Tokens before the open quote are simply passed over.
            for (int i = 0; i < 20 && lexer.ProximoToken() != tkFimLinha; ++i) {
            }
            // Reached only when the loop ends without an exception, so a line that was read after
            // all counts as a failure.
            ADD_FAILURE() << linha;
        } catch (const LiteralIlegivel& e) {
            EXPECT_EQ(e.texto, texto);
            EXPECT_EQ(e.mensagem, mensagens::AspasSemFechamento);
        }
    }
}

// Every line of a text read where it lies: "kind:written" tokens, lines joined by " / ". The text
// sits in a buffer of exactly its size, so a read past its end is caught.
std::string LerTexto(std::string_view texto) {
    const auto buffer = std::make_unique<char[]>(texto.size());
    std::copy(texto.begin(), texto.end(), buffer.get());
    // The view owns nothing and has no terminating NUL. The buffer is declared before the lexer
    // and therefore outlives it.
    Lexer lexer(std::string_view(buffer.get(), texto.size()));
    std::string r;
    // A text of n bytes has at most n + 1 lines, so this bound cuts off no valid reading, yet it
    // still ends the loop if Fim never becomes true.
    for (std::size_t linha = 0; linha <= texto.size() && !lexer.Fim(); ++linha, lexer.ProximaLinha()) {
        // The separator precedes each line but the first, even an empty one, so blank lines stay
        // visible: two empty lines give " /". A single empty line gives the same empty string as
        // an empty text.
        if (linha)
            r += " /";
        // The largest case is n one-byte tokens plus the end of the line, which takes n + 1 calls.
        for (std::size_t i = 0; i <= texto.size(); ++i) {
            const int tipo = lexer.ProximoToken();
            if (tipo == tkFimLinha)
                break;
            r += " " + std::to_string(tipo) + ":" + lexer.TextoEscrito();
        }
    }
    return r;
}

TEST(Lexer, ATextIsReadAsItsLines) {
    struct Caso {
        std::string texto;
        std::string tokens;
    };
    // A final line break opens no further line, and `\r\n`, `\r` and `\n` each count as one break.
    // A NUL ends only its own line: after `nop\0add\n` the next line's `ret` is still read.
    const Caso casos[] = {
        {"", ""},
        {"nop", " 9:nop"},
        {"a:", " 2:a:"},
        {"0x1F", " 12:0x1F"},
        {"x[", " 9:x 13:["},
        {"'x'", " 8:x"},
        {"nop//", " 9:nop"},
        {"/", " 15:/"},
        {"nop\r\nAdd\r\n", " 9:nop / 9:Add"},
        {"nop\radd\n\n.db 1", " 9:nop / 9:add / / 16:.db 10:1"},
        {"\r\n\r\n", " /"},
        {"\n", ""},
        {"  load [v1]          // c\n", " 9:load 13:[ 9:v1 13:]"},
        {".dc \"a // b\", 'c'", " 20:.dc 7:a // b 13:, 8:c"},
        {"x\v", " 9:x"},
        {"\vx\v \v", " 9:x"},
        {std::string("nop\0add\nret", 11), " 9:nop / 9:ret"},
        {"a\xE7 \xC7", " 15:a\xE7 15:\xC7"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(LerTexto(c.texto), c.tokens) << c.texto;
        // The same tokens as from the text's lines handed over one by one.
        std::vector<std::string> linhas = win1252::DividirLinhas(c.texto);
        // Built in the same format as LerTexto, so both ways of constructing a lexer are held to
        // one expected string.
        std::string r;
        Lexer lexer(linhas);
        for (int linha = 0; !lexer.Fim(); ++linha, lexer.ProximaLinha()) {
            if (linha)
                r += " /";
            // The short-circuit keeps `tipo` from being used unset: the body runs only after the
            // second condition has assigned it.
            for (int i = 0, tipo; i < 20 && (tipo = lexer.ProximoToken()) != tkFimLinha; ++i)
                r += " " + std::to_string(tipo) + ":" + lexer.TextoEscrito();
        }
        EXPECT_EQ(r, c.tokens) << c.texto;
    }
}

TEST(Lexer, LongTokensAtTheTextsEndAreReadInLinearTime) {
    // About a million characters: work proportional to n squared would be some 10^12 steps, far
    // beyond the time limit below.
    const std::size_t n = std::size_t{1} << 20;
    const auto inicio = std::chrono::steady_clock::now();
    // The three extra characters are the " 9:" in front of the identifier.
    EXPECT_EQ(LerTexto(std::string(n, 'a')).size(), n + 3);
    // The nine extra characters are " 9:x", " 15:" and the final colon. Digits followed by a colon
    // are an invalid token, not a label.
    EXPECT_EQ(LerTexto("x " + std::string(n, '1') + ":").size(), n + 9);
    EXPECT_THROW(LerTexto("'" + std::string(n, 'q')), LiteralIlegivel);
    const std::string linhas = LerTexto(std::string(n, '\n') + "nop");
    // There are n empty lines and then `nop`. The n separators take 2n characters and " 9:nop"
    // takes 6.
    EXPECT_EQ(linhas.size(), 2 * n + 6);
    EXPECT_EQ(linhas.substr(linhas.size() - 8), " / 9:nop");
    // One limit covers all four readings. The steady clock cannot be moved by a change of system
    // time.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), 20.0);
}

TEST(Lexer, Classification) {
    struct Caso {
        const char* texto;
        int tipo;
    };
    // Near misses sit beside valid forms: `-0` is invalid while `-0.25` is a fraction, `007` fails
    // for its leading zeros, and a hexadecimal number takes one to eight digits, so `0x123456789`
    // fails with nine.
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

// The token classes as regular expressions, tried in their order.
int ClassificarPorExpressao(const std::string& texto) {
    // Static, so the expressions are compiled once and not for each of the tens of thousands of
    // texts tried.
    static const std::pair<boost::regex, int> kClasses[] = {
        {boost::regex(R"(^(0|-?[1-9]\d*)$)"), tkDecimal},
        {boost::regex(R"(^(0|-?(0|[1-9]\d*))\.(\d+)$)"), tkFracao},
        {boost::regex(R"(^0(x|X)([0-9]|[a-fA-F]){1,8}$)"), tkHexadecimal},
        {boost::regex(R"(^[a-zA-Z_]\w*:$)"), tkLabel},
        {boost::regex(R"(^[a-zA-Z_]\w*$)"), tkIdentificador},
    };
    for (const auto& [expressao, tipo] : kClasses)
        if (boost::regex_match(texto, expressao))
            return tipo;
    // Directives have no expression here, so a text such as `.db` also ends up as invalid; callers
    // must leave out texts that start with a dot.
    return tkInvalido;
}

TEST(Lexer, ClassesAreTheRegularExpressionsOfTheTokens) {
    // Every text of up to four characters over the ones that matter, and every byte in the places
    // that decide.
    const std::string alfabeto = "019-.xXaFg_:\xE7\xAA\xB5";
    std::vector<std::string> textos;
    std::vector<std::string> nivel = {""};
    for (int n = 1; n <= 4; ++n) {
        std::vector<std::string> proximo;
        for (const auto& t : nivel)
            for (const char c : alfabeto)
                proximo.push_back(t + c);
        // Copied rather than moved, because the next round still extends these same texts.
        textos.insert(textos.end(), proximo.begin(), proximo.end());
        nivel = std::move(proximo);
    }
    // The counter is an int so that it can reach 256 and end the loop; each value is narrowed to a
    // char inside.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        for (const std::string& t :
             {std::string(1, c), "a" + std::string(1, c), "a" + std::string(1, c) + ":",
              "0x" + std::string(1, c), "1" + std::string(1, c), "-" + std::string(1, c)})
            textos.push_back(t);
    }
    // The four-character texts cannot reach the hexadecimal limit, so eight digits, the longest
    // valid form, and nine, one too many, are added by hand.
    textos.push_back("0x12345678");
    textos.push_back("0xabcdef012");
    for (const auto& t : textos) {
        // No text here is empty, so the first character exists. The assertion inside stops at the
        // first mismatch instead of listing thousands.
        if (t[0] != '.') {
            ASSERT_EQ(Lexer::Classificar(t), ClassificarPorExpressao(t)) << t;
        }
    }
}

TEST(Lexer, LongTokensAreClassifiedInLinearTime) {
    // Backtracking over a long run made the matcher give up (20,000 characters) or take seconds.
    for (const std::size_t n : {std::size_t{20000}, std::size_t{1000000}}) {
        const std::string a(n, 'a'), um(n, '1');
        struct Caso {
            std::string texto;
            int tipo;
        };
        // Many rows go wrong only at their last character, which forces the whole run to be
        // scanned before the token is refused.
        const Caso casos[] = {
            {a, tkIdentificador},  {a + "$", tkInvalido},         {"_" + um, tkIdentificador},
            {a + ":", tkLabel},    {a + "$:", tkInvalido},        {a + "1:x", tkInvalido},
            {um, tkDecimal},       {"-" + um, tkDecimal},         {um + "x", tkInvalido},
            {um + ".5", tkFracao}, {um + ".5x", tkInvalido},      {"-" + um + ".", tkInvalido},
            {"0." + um, tkFracao}, {"0." + um + "a", tkInvalido}, {"0x" + um, tkInvalido},
        };
        // Taken after the strings are built, so only the classification, and not their
        // construction, counts towards the limit for this length.
        const auto inicio = std::chrono::steady_clock::now();
        for (const auto& c : casos)
            EXPECT_EQ(Lexer::Classificar(c.texto), c.tipo) << c.texto.substr(0, 8) << "... " << n;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), 5.0) << n;
    }
}

TEST(Lexer, ControlCharactersAfterALongTokenAreDroppedInLinearTime) {
    const std::string a(100000, 'a');
    const auto inicio = std::chrono::steady_clock::now();
    // The 100,000 control characters vanish from the token's text, and the space after them still
    // separates `nop`.
    EXPECT_EQ(
        Ler(a + std::string(100000, '\v') + " nop"),
        (std::vector<Token>{{tkIdentificador, a, a}, {tkIdentificador, "nop", "nop"}, {tkFimLinha, "", ""}}));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count(), 5.0);
}

TEST(Lexer, StepBackReturnsTheSameToken) {
    std::vector<std::string> linhas = {"  Load 5"};
    Lexer lexer(linhas);
    EXPECT_EQ(lexer.ProximoToken(), tkIdentificador);
    // Undoes one token: the next call gives `Load` again with both its texts, and the call after
    // that goes on to `5`.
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
    // The caller's vector is compared only after this call, which puts the inserted lines into it.
    lexer.Concluir();
    EXPECT_EQ(linhas, (std::vector<std::string>{"a", "b", "c", "d", ".include", "x", "y", "z"}));
}

// Reads `linhas` to the end, or `paradas` lines, inserting at the lines named by the script.
std::vector<std::string>
Expandir(std::vector<std::string> linhas,
         const std::vector<std::pair<std::string, std::vector<std::string>>>& inserir, std::size_t paradas,
         std::string& lidas) {
    Lexer lexer(linhas);
    // Each insertion gets the next number as its origin tag; lines of the source itself carry -1.
    int origem = 0;
    for (std::size_t n = 0; n < paradas && !lexer.Fim(); ++n) {
        lexer.ProximoToken();
        const std::string texto = lexer.TextoMinusculo();
        lidas += texto + std::to_string(lexer.Origem()) + " ";
        // Insertion comes before ProximaLinha, so the first new line is the next one read.
        for (const auto& [linha, novas] : inserir)
            if (linha == texto)
                lexer.InserirLinhas(novas, origem++);
        lexer.ProximaLinha();
    }
    // Must precede the return, since `linhas` is the vector that receives the expansion.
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
        // A limit of 100 exceeds the eight expanded lines, so that run ends at Fim. With 4, `i2`
        // has already inserted `b`; with 1, neither insertion has happened.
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
        // Expandir appends to this string, so each case needs a fresh one.
        std::string lidas;
        EXPECT_EQ(Expandir({"p", "i1", "q", "i3", "r"}, inserir, c.paradas, lidas), c.expandidas)
            << c.paradas;
        EXPECT_EQ(lidas, c.lidas) << c.paradas;
    }
}

} // namespace
