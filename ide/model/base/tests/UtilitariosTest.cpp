/*
 * Checks the small helpers of the model: number texts, natural order, hex and Windows-1252
 * conversion, numbered messages, package and path look-up, and the wording of XML errors. The
 * tables pair an input with its expected answer and name the input when a check fails. The number
 * tests run once per locale parameter, under a fixture that swaps the C and Qt locales and puts
 * them back. Tests that need files write them into a temporary folder that goes away with the
 * test.
 */
#include <clocale>

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ArquivoXml.h"
#include "Caminhos.h"
#include "Numeros.h"
#include "OrdemNatural.h"
#include "TextoAnsi.h"
#include "TextoHex.h"
#include "Textos.h"

namespace {

// Runs the number cases under a locale whose decimal separator is ",": results must not change.
class NumerosTest : public ::testing::TestWithParam<const char*> {
protected:
    // Both locales are saved before either changes. A null name only asks setlocale for the
    // current one, and the answer is copied because a later call may overwrite its buffer. Where
    // the machine lacks de_DE.UTF-8, setlocale changes nothing and only Qt's half turns German.
    void SetUp() override {
        antigoC_ = std::setlocale(LC_ALL, nullptr);
        antigoQt_ = QLocale();
        // The parameter is a char pointer, so it is wrapped in a std::string to compare the text
        // and not the address.
        if (std::string(GetParam()) == "de") {
            std::setlocale(LC_ALL, "de_DE.UTF-8");
            QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        }
    }
    // Runs after a failed assertion too, so the German locale does not leak into the tests that
    // follow.
    void TearDown() override {
        std::setlocale(LC_ALL, antigoC_.c_str());
        QLocale::setDefault(antigoQt_);
    }

private:
    std::string antigoC_;
    QLocale antigoQt_;
};

// Two shapes change: a plain whole number gets ",0", its sign kept ("+7" gives "+7,0"), and a lone
// "." between digits becomes ",". Exponents, blanks, repeated separators and a separator lacking
// digits on one side come back as typed.
TEST_P(NumerosTest, AjustarValorFloatGivesTheStoredForm) {
    const struct {
        const char* entrada;
        const char* saida;
    } casos[] = {
        {"5", "5,0"},   {"-3", "-3,0"}, {"+7", "+7,0"},     {"5.5", "5,5"},         {"5,5", "5,5"},
        {"abc", "abc"}, {"", ""},       {"1.2.3", "1.2.3"}, {"1,5e3", "1,5e3"},     {"1e3", "1e3"},
        {" 5", " 5"},   {"5,", "5,"},   {",5", ",5"},       {"1.234,5", "1.234,5"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(AjustarValorFloat(QString::fromUtf8(c.entrada)).toStdString(), c.saida) << c.entrada;
}

// "nan" and "inf" are refused although the C library's readers take them, and "1e999", beyond the
// largest double (about 1.8e308), fails instead of giving infinity.
TEST_P(NumerosTest, RealTextsAcceptCommaAndPoint) {
    const struct {
        const char* texto;
        bool ok;
        double valor;
    } casos[] = {
        {"1,5", true, 1.5},  {"1.5", true, 1.5},     {"-0,25", true, -0.25}, {"3", true, 3.0},
        {"1e2", true, 100},  {"2,5E-1", true, 0.25}, {"", false, 0},         {"1,5,0", false, 0},
        {"1.5,0", false, 0}, {"abc", false, 0},      {"1 5", false, 0},      {"nan", false, 0},
        {"inf", false, 0},   {"1e999", false, 0},
    };
    for (const auto& c : casos) {
        // The value is compared only after a successful read; what a refused text leaves in it is
        // not part of this test.
        double v = -1;
        EXPECT_EQ(TextoParaReal(QString::fromUtf8(c.texto), v), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        }
    }
}

TEST_P(NumerosTest, StoredTextOfAValue) {
    EXPECT_EQ(RealParaTexto(5.0).toStdString(), "5,0");
    EXPECT_EQ(RealParaTexto(-21.5).toStdString(), "-21,5");
    EXPECT_EQ(RealParaTexto(0.125).toStdString(), "0,125");
}

// Each number test runs twice: "c" keeps the locales the process already has, "de" switches them.
INSTANTIATE_TEST_SUITE_P(Locales, NumerosTest, ::testing::Values("c", "de"));

// The decimal limits are exact: 2147483647 is read and 2147483648 refused. "$FFFFFFFF" is
// 4294967295 as unsigned, and less 2^32 that is -1. The smallest value is written as a subtraction
// because 2147483648 is no int literal. The last text does not even fit 64 bits.
TEST(Inteiros, DecimalAndHexTexts) {
    const struct {
        const char* texto;
        bool ok;
        int valor;
    } casos[] = {
        {"0", true, 0},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"$FF", true, 255},
        {"0x10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"12a", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {" 1", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : casos) {
        int v = -7;
        EXPECT_EQ(TextoParaInteiro(QString::fromUtf8(c.texto), v), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_EQ(v, c.valor) << c.texto;
        }
    }
}

// "x 5" equals "x5" because blanks do not count, while "007" and "7" are equal in value and only
// the leading zeros separate them.
TEST(OrdemNatural, DigitRunsByValueLettersWithoutCase) {
    const struct {
        const char* a;
        const char* b;
        int sinal;
    } casos[] = {
        {"Diagrama 2", "Diagrama 10", -1},
        {"diagrama 10", "Diagrama 9", 1},
        {"abc", "ABC", 0},
        {"a1b2", "a1b10", -1},
        {"x", "x1", -1},
        {"", "a", -1},
        {"007", "7", -1},
        {"Zeta", "alfa", 1},
        {"item99", "item100", -1},
        {"x 5", "x5", 0},
        {" a\tb ", "ab", 0},
        {"Diagrama  2", "Diagrama 10", -1},
    };
    for (const auto& c : casos) {
        const int r = CompararNatural(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
        // Only the sign of the answer is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((r > 0) - (r < 0), c.sinal) << c.a << " / " << c.b;
        // Swapping the arguments must flip the sign; a sort relies on this.
        const int inverso = CompararNatural(QString::fromUtf8(c.b), QString::fromUtf8(c.a));
        EXPECT_EQ((inverso > 0) - (inverso < 0), -c.sinal) << c.b << " / " << c.a;
    }
}

TEST(TextoHex, TwoUpperCaseDigitsPerByte) {
    EXPECT_EQ(HexDeBytes({0x01, 0x02, 0xAB, 0xFF}).toStdString(), "0102ABFF");
    EXPECT_EQ(HexDeBytes({}).toStdString(), "");
    std::vector<std::uint8_t> b;
    // Lower-case digits are read as well, though writing gives upper case.
    ASSERT_TRUE(BytesDeHex(QStringLiteral("0102abFF"), 4, b));
    EXPECT_EQ(b, (std::vector<std::uint8_t>{0x01, 0x02, 0xAB, 0xFF}));
    // The size is trusted only when the text holds exactly that many bytes.
    for (const char* ruim : {"0102AB", "0102ABFF00", "0102ABFG", "0102AB F"}) {
        // The first two texts have 6 and 10 digits where 8 are due; the last two have 8
        // characters, one of them a G or a blank. The 9 put in beforehand must survive each
        // refusal.
        std::vector<std::uint8_t> x{9};
        EXPECT_FALSE(BytesDeHex(QString::fromLatin1(ruim), 4, x)) << ruim;
        EXPECT_EQ(x, std::vector<std::uint8_t>{9});
    }
}

TEST(Textos, NumberedTextsAndPlaceholders) {
    EXPECT_EQ(Texto(textos::kBiblioteca).toStdString(), "Biblioteca");
    EXPECT_EQ(Texto(textos::kPrefixoErroCompilador).toStdString(), "[ERRO COMPILADOR] ");
    // A number that names no text gives an empty string.
    EXPECT_TRUE(Texto(static_cast<textos::Id>(99999)).isEmpty());
    EXPECT_EQ(TextoF(textos::kModuloNaoCarregado, {QStringLiteral("/p/Modulos/"), QStringLiteral("X.so")})
                  .toStdString(),
              "Não foi possível carregar /p/Modulos/X.so. Os projetos que dependem deste módulo não serão "
              "compilados.");
    EXPECT_EQ(
        TextoF(textos::kModuloNaoSuportado, {QStringLiteral("bacs"), QStringLiteral("3")}).toStdString(),
        "Módulo 'bacs' (versão 3) não é suportado pelo equipamento!");
    // Placeholders take the arguments from left to right, "%%" gives one "%", and a "%s" with no
    // argument left stays as it is.
    EXPECT_EQ(
        Formatar(QStringLiteral("%s%% de %s e %s"), {QStringLiteral("5"), QStringLiteral("x")}).toStdString(),
        "5% de x e %s");
}

// An ending of .bpl in any letters, .so or none at all leads to the .so name. A folder, a drive,
// ".." or an empty base name gives an empty answer.
TEST(Pacotes, OnlyBareFileNamesAreLoaded) {
    const struct {
        const char* nome;
        const char* arquivo;
    } casos[] = {
        {"Vesna.bpl", "Vesna.so"},
        {"Vesna", "Vesna.so"},
        {"Vesna.so", "Vesna.so"},
        {"lurin_3.BPL", "lurin_3.so"},
        {"../Vesna.bpl", ""},
        {"/tmp/Vesna.so", ""},
        {"sub\\Vesna.bpl", ""},
        {"C:Vesna.bpl", ""},
        {"..", ""},
        {"", ""},
        {".bpl", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeArquivoPacote(QString::fromUtf8(c.nome)).toStdString(), c.arquivo) << c.nome;

    // A second Vesna.so lies outside the package folder, so a look-up that left the folder would
    // find a real file and fail the test.
    QTemporaryDir tmp;
    EscreverArquivo(tmp.path() + QStringLiteral("/Equipamentos/Vesna.so"), "x");
    EscreverArquivo(tmp.path() + QStringLiteral("/Vesna.so"), "x");
    const QString pasta = tmp.path() + QStringLiteral("/Equipamentos");
    // The answer carries the spelling found on disk, not the one asked for.
    EXPECT_EQ(ResolverPacote(pasta, QStringLiteral("VESNA.bpl")), pasta + QStringLiteral("/Vesna.so"));
    EXPECT_TRUE(ResolverPacote(pasta, QStringLiteral("../Vesna.bpl")).isEmpty());
    EXPECT_TRUE(ResolverPacote(pasta, tmp.path() + QStringLiteral("/Vesna.so")).isEmpty());
    // This name is well formed, but no such file exists.
    EXPECT_TRUE(ResolverPacote(pasta, QStringLiteral("Outro.bpl")).isEmpty());
}

TEST(Caminhos, LookUpWithoutCaseAndKeysWithBackslash) {
    QTemporaryDir tmp;
    EscreverArquivo(tmp.path() + QStringLiteral("/Biblioteca/Controle/PID.bin"), "x");
    // Folders and file name are all matched without case, with the backslash taken as a separator.
    EXPECT_EQ(ProcurarSemCaixa(tmp.path(), QStringLiteral("biblioteca\\controle\\pid.BIN")),
              tmp.path() + QStringLiteral("/Biblioteca/Controle/PID.bin"));
    EXPECT_TRUE(ProcurarSemCaixa(tmp.path(), QStringLiteral("biblioteca/nada")).isEmpty());
    EXPECT_EQ(ChaveParaCaminho(QStringLiteral("a\\b\\c.bin")).toStdString(), "a/b/c.bin");
    // A path that already holds a backslash keeps it, so mixed separators end up as one kind.
    EXPECT_EQ(CaminhoParaChave(QStringLiteral("a/b\\c.bin")).toStdString(), "a\\b\\c.bin");
}

// A malformed XML file is said in the program's words, with the line where the parser stopped:
// the parser's own (English) description never reaches the sentence.
TEST(ArquivoXml, MalformedXmlIsSaidInTheProgramsWords) {
    QTemporaryDir tmp;
    const struct {
        const char* nome;
        const char* xml;
        const char* dito;
    } casos[] = {
        {"tags that do not match", "<a>\n<b>\n</c>\n</a>\n",
         "O XML está malformado na linha 3 (a marca de fechamento não corresponde à de abertura)."},
        {"an attribute without quotes", "<a>\n<b x=1/>\n</a>",
         "O XML está malformado na linha 2 (atributo de elemento inválido)."},
        {"a comment left open", "<a>\n<!-- x\n", "O XML está malformado na linha 2 (comentário inválido)."},
        {"a CDATA left open", "<a><![CDATA[x", "O XML está malformado na linha 1 (seção CDATA inválida)."},
        {"a start tag cut short", "<a>\n<b",
         "O XML está malformado na linha 2 (marca de abertura de elemento inválida)."},
        {"an end tag cut short", "<a></a",
         "O XML está malformado na linha 1 (marca de fechamento de elemento inválida)."},
        {"a declaration left open", "<?xml version=",
         "O XML está malformado na linha 1 (declaração do documento ou instrução de processamento "
         "inválida)."},
        {"no element", "texto", "O arquivo não contém um documento XML."},
        {"whole", "<a/>", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The row's label serves as the file name too, so each row has its own file.
        const QString arquivo = tmp.filePath(QString::fromUtf8(c.nome));
        EscreverArquivo(arquivo, c.xml);
        EXPECT_EQ(MotivoXmlInvalido(arquivo).toStdString(), c.dito);
    }
}

// The euro sign is byte 0x80 in Windows-1252, a place Latin-1 gives to a control character, so the
// two code pages cannot be confused here.
TEST(TextoAnsi, Windows1252BothWays) {
    EXPECT_EQ(ParaAnsi(QString::fromUtf8("Ação €")), QByteArray("A\xE7\xE3o \x80"));
    EXPECT_EQ(DeAnsi(QByteArray("A\xE7\xE3o \x80")), QString::fromUtf8("Ação €"));
    // One "?" stands for each character, not for each of its three UTF-8 bytes.
    EXPECT_EQ(ParaAnsi(QString::fromUtf8("日本")), QByteArray("??"));
}

} // namespace
