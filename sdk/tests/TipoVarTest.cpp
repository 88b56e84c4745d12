#include <gtest/gtest.h>

#include "TipoVar.h"

namespace {

static_assert(TamanhoTipoVar(tvFloat) == 4, "usable in constant expressions");

TEST(TipoVar, SizeOfEveryType) {
    struct Caso {
        int tipo;
        int tamanho;
    };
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

} // namespace
