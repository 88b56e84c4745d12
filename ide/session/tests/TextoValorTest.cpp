// The live value texts: each kind as the diagrams show it, and the reals exactly as the general
// formatter writes them (ties away from zero, no sign on zero) below ten whole digits, with an
// exponent above.

#include "TextoValor.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

VarVariant Real(float f) {
    VarVariant v;
    v.SetReal(f);
    return v;
}

QString Geral(double valor) {
    return QString::number(valor, 'f', 1).replace('.', ',');
}

TEST(TextoValor, EachKindAsTheDiagramsShowIt) {
    VarVariant v;
    EXPECT_EQ(TextoValor(v), QString());
    v.SetBool(true);
    EXPECT_EQ(TextoValor(v), "T");
    v.SetBool(false);
    EXPECT_EQ(TextoValor(v), "F");
    v.SetInteiro(-2147483647 - 1);
    EXPECT_EQ(TextoValor(v), "-2147483648");
    // An unsigned value past the signed range stays positive.
    v.SetNatural(4294967295u);
    EXPECT_EQ(TextoValor(v), "4294967295");
    v.SetNatural(2147483648u);
    EXPECT_EQ(TextoValor(v), "2147483648");
    v.tipo = VarVariant::kErro;
    EXPECT_EQ(TextoValor(v), "erro");
}

TEST(TextoValor, RealsWithOneDecimalAndAComma) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float valor;
        const char* texto;
    } casos[] = {
        {0.0f, "0,0"},
        {-0.0f, "0,0"},
        {-0.04f, "-0,0"},
        {2.5f, "2,5"},
        {0.25f, "0,3"},
        {-0.25f, "-0,3"},
        {0.75f, "0,8"},
        {99.95f, "99,9"},
        {23.0f, "23,0"},
        {-1234.56f, "-1234,6"},
        {9999998976.0f, "9999998976,0"},
        {1e10f, "1,0E+10"},
        {-1.5e28f, "-1,5E+28"},
        {1.2345678e27f, "1,2345678E+27"},
        {3.4028235e38f, "3,4028235E+38"},
        {inf, "inf"},
        {-inf, "-inf"},
        {std::numeric_limits<float>::quiet_NaN(), "nan"},
        {-std::numeric_limits<float>::quiet_NaN(), "nan"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoValor(Real(c.valor)), QString::fromLatin1(c.texto)) << c.valor;
    EXPECT_EQ(TextoReal(0.05), "0,1");
    EXPECT_EQ(TextoReal(-1.7976931348623157e308), "-1,7976931348623157E+308");
}

TEST(TextoValor, RealsMatchTheGeneralFormatterEverywhere) {
    std::mt19937 gerador(7);
    std::uniform_real_distribution<float> faixa(-10000, 10000);
    for (int i = 0; i < 200000; ++i) {
        // Any bit pattern, a usual value, and a quarter (an exact tie at one decimal).
        const float qualquer = std::bit_cast<float>(static_cast<std::uint32_t>(gerador()));
        const float usual = faixa(gerador);
        const float quarto = std::round(usual * 4) / 4;
        for (const float f : {qualquer, usual, quarto}) {
            if (!(std::abs(f) >= 1e10f)) {
                ASSERT_EQ(TextoValor(Real(f)), Geral(f)) << std::hexfloat << f;
            }
        }
    }
}

} // namespace
