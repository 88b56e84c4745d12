// Number texts of the tables and of module values, independent of the locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "NumerosModulo.h"

// Plain notation holds for up to 15 digits before the point and down to 0.00001; beyond either end
// the text takes an exponent with a capital E and no plus sign.
TEST(NumerosModulo, GeneralFloatTextWith15SignificantDigits) {
    struct Caso {
        double valor;
        const char* texto;
    };
    // Floats are widened first, so their rounding error shows: 0.1f prints as 0.100000001490116.
    // Likewise -999999999 has no float of its own and is already -1000000000 when it gets here.
    const Caso casos[] = {
        {21.5, "21.5"},
        {100, "100"},
        {0, "0"},
        {-0.5, "-0.5"},
        {static_cast<double>(0.1f), "0.100000001490116"},
        {static_cast<double>(22.3f), "22.2999992370605"},
        {static_cast<double>(-999999999.0f), "-1000000000"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {1e-6, "1E-6"},
        {1.5e-7, "1.5E-7"},
        {0.00001, "0.00001"},
        {0.000012345, "0.000012345"},
        {-2.5e30, "-2.5E30"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(kit::TextoFloatGeral(c.valor), c.texto) << c.texto;
    EXPECT_EQ(kit::TextoFloatGeral(0.1f), "0.100000001490116");
    // No number to the assembler: a table holding one fails to assemble instead of lying.
    EXPECT_EQ(kit::TextoFloatGeral(std::numeric_limits<double>::infinity()), "INF");
    EXPECT_EQ(kit::TextoFloatGeral(std::nan("")), "NAN");
}

TEST(NumerosModulo, FixedSixDecimalsAndStoredRealsIgnoreTheLocale) {
    // A comma locale, when the machine has one, changes nothing.
    const char* anterior = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because the next setlocale call may overwrite the text this pointer refers to.
    const std::string guardado = anterior ? anterior : "C";
    // When the locale is not installed the call changes nothing, and the checks run in the current
    // one.
    std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
    // Two kinds of text are compared: TextoFixo6 and TextoFloatGeral write a point, RealParaTexto
    // a comma, whatever the locale says.
    EXPECT_EQ(kit::TextoFixo6(21.5), "21.500000");
    EXPECT_EQ(kit::TextoFixo6(-0.1), "-0.100000");
    EXPECT_EQ(kit::TextoFixo6(0), "0.000000");
    EXPECT_EQ(kit::TextoFloatGeral(1.25), "1.25");
    // A whole number keeps one decimal, and negative zero, further down, loses its sign.
    EXPECT_EQ(kit::RealParaTexto(5), "5,0");
    EXPECT_EQ(kit::RealParaTexto(2.5), "2,5");
    EXPECT_EQ(kit::RealParaTexto(-0.125), "-0,125");
    // Exactly the value, never an exponent (the builds read none), never rounded to a few digits.
    EXPECT_EQ(kit::RealParaTexto(1e9), "1000000000,0");
    EXPECT_EQ(kit::RealParaTexto(0.1), "0,1");
    EXPECT_EQ(kit::RealParaTexto(1234567.891), "1234567,891");
    EXPECT_EQ(kit::RealParaTexto(0.00001), "0,00001");
    EXPECT_EQ(kit::RealParaTexto(-0.0), "0,0");
    // The locale belongs to the whole process, so later tests would run in the changed one.
    std::setlocale(LC_NUMERIC, guardado.c_str());
}

TEST(NumerosModulo, ReadingAcceptsCommaAndPoint) {
    struct Caso {
        const char* texto;
        bool ok;
        double valor;
    };
    // Either separator is accepted, even with no digit before it, but just once. Spaces are
    // refused, and so is a number too large for a double, such as 1e999.
    const Caso casos[] = {{"2,5", true, 2.5},  {"2.5", true, 2.5},  {"-3", true, -3},  {"1e3", true, 1000},
                          {"2,5,1", false, 0}, {"", false, 0},      {"abc", false, 0}, {"1 000", false, 0},
                          {",5", true, 0.5},   {"1e999", false, 0}, {" 2", false, 0}};
    for (const Caso& c : casos) {
        double v = -77;
        EXPECT_EQ(kit::TextoParaReal(c.texto, v), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.valor) << c.texto;
        }
    }
    float f;
    // 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    EXPECT_FALSE(kit::TextoParaFloat("1e39", f));
    EXPECT_TRUE(kit::TextoParaFloat("22,3", f));
    EXPECT_EQ(f, 22.3f);
}

TEST(NumerosModulo, IntegersAreDecimalAndBounded) {
    struct Caso {
        const char* texto;
        bool ok;
        qint64 valor;
    };
    // Spaces around the number are accepted here, unlike for reals. The smallest value is written
    // as a subtraction because 9223372036854775808 without its sign does not fit the type.
    const Caso casos[] = {{"07", true, 7},
                          {"-5", true, -5},
                          {" 12 ", true, 12},
                          {"+4", true, 4},
                          {"1.0", false, 0},
                          {"0x10", false, 0},
                          {"", false, 0},
                          {"-", false, 0},
                          {"9223372036854775807", true, 9223372036854775807LL},
                          {"9223372036854775808", false, 0},
                          {"-9223372036854775808", true, static_cast<qint64>(-9223372036854775807LL - 1)}};
    for (const Caso& c : casos) {
        qint64 v = -77;
        EXPECT_EQ(kit::TextoParaInteiro(c.texto, v), c.ok) << c.texto;
        // A refused text must leave the result as it was, which the starting -77 shows.
        EXPECT_EQ(v, c.ok ? c.valor : -77) << c.texto;
    }
    qint64 v;
    // Both limits belong to the range: 255 passes and 256 does not.
    EXPECT_TRUE(kit::TextoParaInteiroEntre("255", 0, 255, v));
    EXPECT_FALSE(kit::TextoParaInteiroEntre("256", 0, 255, v));
}
