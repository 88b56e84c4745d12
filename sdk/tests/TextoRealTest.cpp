/*
 * Checks the reading of real numbers with either a comma or a point as decimal separator.
 * AnalisarNumero classifies the shape of the text and locates the separator; LerReal and LerFloat
 * produce the value. Shape and value are tested apart because a well-formed text can still be out
 * of range.
 */
#include <gtest/gtest.h>

#include <string>

#include "TextoReal.h"

namespace {

TEST(TextoReal, ShapesAndValues) {
    struct Caso {
        std::u16string_view texto;
        FormaNumero forma;
        double valor = 0; // read when the shape is a number
        // 1e999 has the shape Expoente yet exceeds the largest double, so it is classified
        // normally and then refused by LerReal.
        bool lido = true; // false: a shape of a number whose value is no double
    };
    const Caso casos[] = {
        {u"2,5", FormaNumero::Decimal, 2.5},
        {u"2.5", FormaNumero::Decimal, 2.5},
        {u"+1,5", FormaNumero::Decimal, 1.5},
        {u"-0,25", FormaNumero::Decimal, -0.25},
        {u",5", FormaNumero::Decimal, 0.5},
        {u"5.", FormaNumero::Decimal, 5},
        {u"-3", FormaNumero::Inteiro, -3},
        {u"007", FormaNumero::Inteiro, 7},
        {u"1e3", FormaNumero::Expoente, 1000},
        {u"2,5E-1", FormaNumero::Expoente, 0.25},
        {u"1e999", FormaNumero::Expoente, 0, false},
        {u"-1e999", FormaNumero::Expoente, 0, false},
        {u"", FormaNumero::Invalido},
        {u"-", FormaNumero::Invalido},
        {u",", FormaNumero::Invalido},
        {u"2,5,1", FormaNumero::Invalido},
        {u"1.234,5", FormaNumero::Invalido},
        {u" 2", FormaNumero::Invalido},
        {u"2 ", FormaNumero::Invalido},
        {u"1e", FormaNumero::Invalido},
        {u"+-1", FormaNumero::Invalido},
        {u"nan", FormaNumero::Invalido},
        {u"inf", FormaNumero::Invalido},
        {u"0x10", FormaNumero::Invalido},
        {u"\u0665", FormaNumero::Invalido}, // a digit of another script
        {u"1\uFF0C5", FormaNumero::Invalido},
    };
    for (const Caso& c : casos) {
        const std::u16string s(c.texto);
        SCOPED_TRACE(std::string(s.begin(), s.end()));
        std::size_t separador = 0;
        EXPECT_EQ(AnalisarNumero(c.texto, separador), c.forma);
        // A marker that no row expects: finding it unchanged after a refusal shows that the output
        // was not touched.
        double v = -77;
        const bool esperado = c.forma != FormaNumero::Invalido && c.lido;
        EXPECT_EQ(LerReal(c.texto, v), esperado);
        if (esperado)
            EXPECT_DOUBLE_EQ(v, c.valor);
        else
            EXPECT_EQ(v, -77);
    }
}

TEST(TextoReal, SeparatorPositionAndSinglePrecision) {
    std::size_t separador = 0;
    EXPECT_EQ(AnalisarNumero(u"-12,5", separador), FormaNumero::Decimal);
    // Counted from zero with the sign included: '-' is 0, '1' is 1, '2' is 2 and the comma is 3.
    EXPECT_EQ(separador, 3u);
    EXPECT_EQ(AnalisarNumero(u"12", separador), FormaNumero::Inteiro);
    // The 3 left by the previous call must be replaced, so a caller can reuse the variable.
    EXPECT_EQ(separador, std::u16string_view::npos);
    float f = 0;
    EXPECT_TRUE(LerFloat(u"22,3", f));
    // 22.3 has no exact binary form, hence a comparison with tolerance.
    EXPECT_FLOAT_EQ(f, 22.3f);
    // Fits a double but not a float, whose largest value is about 3.4e38.
    EXPECT_FALSE(LerFloat(u"1e39", f));
    EXPECT_FALSE(LerFloat(u"abc", f));
}

} // namespace
