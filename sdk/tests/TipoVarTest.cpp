/*
 * Checks the two lookups keyed by variable type: the size in bytes and the range of whole numbers.
 * Both take a plain int, so the tables also pass numbers that name no type. Such numbers must give
 * size 0 and an empty range.
 */
#include <gtest/gtest.h>

#include "TipoVar.h"

namespace {

static_assert(TamanhoTipoVar(tvFloat) == 4, "usable in constant expressions");

TEST(TipoVar, SizeOfEveryType) {
    struct Caso {
        int tipo;
        int tamanho;
    };
    // 256 + tvU8 has the same low byte as tvU8, so it would give 1 if the type were cut to a byte
    // before the lookup.
    const Caso casos[] = {
        {tvBit, 1}, {tvU8, 1},    {tvS8, 1},    {tvS16, 2},      {tvU16, 2},      {tvU32, 4},
        {tvS32, 4}, {tvFloat, 4}, {tvArray, 0}, {tvDynArray, 0}, {tvInvalido, 0}, {11, 0},
        {255, 0},   {-1, 0},      {256, 0},     {256 + tvU8, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TamanhoTipoVar(c.tipo), c.tamanho) << c.tipo;
    // A byte read from a file reaches the function as its own value, not sign-extended.
    const std::uint8_t lido = 0xFF;
    EXPECT_EQ(TamanhoTipoVar(lido), 0);
}

// The ranges every dialog and the build check values against.
TEST(TipoVar, RangeOfEveryType) {
    struct Caso {
        int tipo;
        // Empty where no whole-number range applies: tvFloat and the invalid types.
        std::optional<FaixaInteiros> faixa;
    };
    const Caso casos[] = {
        {tvBit, FaixaInteiros{0, 1}},
        {tvU8, FaixaInteiros{0, 255}},
        {tvS8, FaixaInteiros{-128, 127}},
        {tvS16, FaixaInteiros{-32768, 32767}},
        {tvU16, FaixaInteiros{0, 65535}},
        {tvU32, FaixaInteiros{0, 4294967295LL}},
        {tvS32, FaixaInteiros{-2147483648LL, 2147483647LL}},
        {tvFloat, std::nullopt},
        {tvArray, FaixaInteiros{-128, 255}}, // one element, a byte
        {tvDynArray, FaixaInteiros{-128, 255}},
        {tvInvalido, std::nullopt},
        {11, std::nullopt},
        {-1, std::nullopt},
    };
    for (const auto& c : casos) {
        const auto f = FaixaTipoVar(c.tipo);
        // ASSERT rather than EXPECT: when only one side has a range, the test must stop before
        // c.faixa is dereferenced below.
        ASSERT_EQ(f.has_value(), c.faixa.has_value()) << c.tipo;
        if (f) {
            EXPECT_EQ(f->minimo, c.faixa->minimo) << c.tipo;
            EXPECT_EQ(f->maximo, c.faixa->maximo) << c.tipo;
        }
    }
}

} // namespace
