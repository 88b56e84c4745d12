/*
 * Checks the reading of whole numbers from UTF-16 text, in two layers. LerInteiro decides whether
 * the spelling is valid and fits 64 signed bits; ValorInteiroTipoVar also holds the value to the
 * range of a variable type. Both are driven by tables whose rows give a text and the expected
 * outcome.
 */
#include <gtest/gtest.h>

#include "TextoInteiro.h"

namespace {

// Dereferencing an empty optional is not a constant expression, so a refused text would stop the
// build here.
static_assert(*ValorInteiroTipoVar(u"$FF", tvU8) == 255, "usable in constant expressions");

TEST(TextoInteiro, SpellingsAndLimits) {
    struct Caso {
        std::u16string_view texto;
        bool ok;
        std::int64_t valor = 0;
        // Stays false for hex rows and for invalid ones, as both must be refused when hex is off.
        bool semHex = false; // also read when hex is not allowed
    };
    // The lowest 64-bit value is written as -9223372036854775807LL - 1 because 9223372036854775808
    // does not fit a long long before the minus applies.
    const Caso casos[] = {
        {u"0", true, 0, true},
        {u"-17", true, -17, true},
        {u"+17", true, 17, true},
        {u"007", true, 7, true},
        {u"$1f", true, 31},
        {u"0x1F", true, 31},
        {u"0X10", true, 16},
        {u"-$10", true, -16},
        {u"+0x10", true, 16},
        {u"9223372036854775807", true, 9223372036854775807LL, true},
        {u"-9223372036854775808", true, -9223372036854775807LL - 1, true},
        {u"0x7FFFFFFFFFFFFFFF", true, 9223372036854775807LL},
        {u"9223372036854775808", false},
        {u"0x8000000000000000", false},
        {u"-9223372036854775809", false},
        {u"", false},
        {u"-", false},
        {u"$", false},
        {u"0x", false},
        {u"+-5", false},
        {u"$-5", false},
        {u" 5", false},
        {u"5 ", false},
        {u"1e3", false},
        {u"1,0", false},
        {u"0x1g", false},
        {u"\u0665", false}, // a digit of another script
    };
    for (const Caso& c : casos) {
        const std::u16string s(c.texto);
        // Narrowing is good enough for a trace: U+0665 shows as the letter of its low byte, 'e'.
        SCOPED_TRACE(std::string(s.begin(), s.end()));
        std::int64_t v = -1;
        EXPECT_EQ(LerInteiro(c.texto, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.valor);
        }
        std::int64_t d = -1;
        EXPECT_EQ(LerInteiro(c.texto, d, false), c.semHex);
    }
}

TEST(TextoInteiro, ValuesOfEachTypeWithinItsRange) {
    struct Caso {
        std::u16string_view texto;
        int tipo;
        std::optional<std::int64_t> valor;
    };
    // A 32-bit hex text may name the bits of a tvS32, so $FFFFFFFF is -1 there but 4294967295 as
    // tvU32. 0x80 as tvS8 is plainly 128, above 127, and is refused.
    const Caso casos[] = {
        {u"1", tvBit, 1},
        {u"2", tvBit, std::nullopt},
        {u"255", tvU8, 255},
        {u"$100", tvU8, std::nullopt},
        {u"-128", tvS8, -128},
        {u"0x80", tvS8, std::nullopt}, // only 32-bit hex texts name a bit pattern
        {u"0xFFFF", tvU16, 65535},
        {u"-1", tvU16, std::nullopt},
        {u"-32769", tvS16, std::nullopt},
        {u"$FFFFFFFF", tvU32, 4294967295LL},
        {u"$FFFFFFFF", tvS32, -1},
        {u"+0x80000000", tvS32, -2147483648LL},
        {u"4294967295", tvS32, std::nullopt}, // decimal is the number itself
        {u"0x100000000", tvS32, std::nullopt},
        {u"-0xFFFFFFFF", tvS32, std::nullopt},
        {u"-128", tvArray, -128},
        {u"255", tvDynArray, 255},
        {u"256", tvArray, std::nullopt},
        {u"1", tvFloat, std::nullopt},
        {u"1", tvInvalido, std::nullopt},
    };
    for (const Caso& c : casos) {
        const std::u16string s(c.texto);
        SCOPED_TRACE(std::string(s.begin(), s.end()) + " type " + std::to_string(c.tipo));
        // Optionals are equal when both are empty or both hold the same value, so refusals are
        // compared here too.
        EXPECT_EQ(ValorInteiroTipoVar(c.texto, c.tipo), c.valor);
    }
}

} // namespace
