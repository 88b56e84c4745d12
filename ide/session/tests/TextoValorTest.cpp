// The live value texts: each kind as the diagrams show it, and the reals exactly as the general
// formatter writes them (ties away from zero, no sign on zero) below ten whole digits, with an
// exponent above, with the user's decimal separator; and the shorter texts of a value where its
// place is short.

#include "TextoValor.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

namespace {

// The user's locale for one test.
class Localidade {
public:
    explicit Localidade(const char* nome) { QLocale::setDefault(QLocale(QString::fromLatin1(nome))); }
    ~Localidade() { QLocale::setDefault(antiga_); }
    Localidade(const Localidade&) = delete;
    Localidade& operator=(const Localidade&) = delete;

private:
    QLocale antiga_;
};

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

TEST(TextoValor, RealsWithOneDecimalAndTheUsersSeparator) {
    const Localidade brasil("pt_BR");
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
    // The same values where the user writes a point, in the three ways a real is written.
    const Localidade eua("en_US");
    EXPECT_EQ(TextoValor(Real(-1234.56f)), "-1234.6");
    EXPECT_EQ(TextoValor(Real(0.25f)), "0.3");
    EXPECT_EQ(TextoValor(Real(-1.5e28f)), "-1.5E+28");
    EXPECT_EQ(TextoValor(Real(1e10f)), "1.0E+10");
    // Integers have no separator to change.
    VarVariant n;
    n.SetInteiro(-1234);
    EXPECT_EQ(TextoValor(n), "-1234");
    // A separator of more than one byte is written whole, in every way a real is written.
    const Localidade arabe("ar_EG");
    const QChar separador = SeparadorDecimalMostrado();
    ASSERT_GT(separador.unicode(), 0x7F);
    const auto com = [&](const char* t) { return QString::fromLatin1(t).replace(u'.', separador); };
    EXPECT_EQ(TextoValor(Real(-1234.56f)), com("-1234.6"));
    EXPECT_EQ(TextoValor(Real(0.25f)), com("0.3"));
    EXPECT_EQ(TextoValor(Real(-1.5e28f)), com("-1.5E+28"));
    EXPECT_EQ(TextoValor(Real(1e10f)), com("1.0E+10"));
    EXPECT_EQ(TextoEncurtado(com("-3.3961514E+38"), 9), com("-3.4E+38"));
}

TEST(TextoValor, RealsMatchTheGeneralFormatterEverywhere) {
    const Localidade brasil("pt_BR");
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

// A value's text where only `letras` characters fit: the text itself, a whole number, then fewer
// significant digits with an exponent; what is no finite number stays as it is.
TEST(TextoValor, ShortenedWhereItsPlaceIsShort) {
    const Localidade brasil("pt_BR");
    const struct {
        const char* texto;
        int letras;
        const char* mostrado;
    } casos[] = {
        {"21,5", 9, "21,5"},
        {"21,5", 2, "22"},
        {"-1234567,5", 9, "-1234568"},
        {"3478081280,0", 9, "3,478E+09"},
        {"3478081280,0", 10, "3478081280"},
        {"3,3961514E+38", 9, "3,396E+38"},
        {"3,3961514E+38", 5, "3E+38"},
        {"-3,3961514E+38", 9, "-3,4E+38"},
        {"1,3979697E+10", 8, "1,4E+10"},
        {"1,0E+10", 5, "1E+10"},
        {"-2147483648", 9, "-2,15E+09"},
        {"nan", 2, "nan"},
        {"-inf", 2, "-inf"},
        {"erro", 2, "erro"},
        {"Ligado (1)", 4, "Ligado (1)"},
        // Where nothing is that short: the shortest, never longer than the text.
        {"3,3961514E+38", 3, "3E+38"},
        {"0,1", 2, "0,1"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoEncurtado(QString::fromLatin1(c.texto), c.letras), QString::fromLatin1(c.mostrado))
            << c.texto << " in " << c.letras;
    // The user's separator, in what it reads and in what it writes.
    const Localidade eua("en_US");
    EXPECT_EQ(TextoEncurtado(QStringLiteral("3.3961514E+38"), 9), "3.396E+38");
    EXPECT_EQ(TextoEncurtado(QStringLiteral("-1234567.5"), 9), "-1234568");
}

} // namespace
