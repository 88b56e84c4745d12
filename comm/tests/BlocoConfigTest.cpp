// The configuration block codec byte for byte: each width in little-endian order, the bytes no
// field holds kept or cleared, and a text read and written within its own limits.

#include "BlocoConfig.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;
using bloco_config::Enchimento;

struct Registro {
    std::uint32_t A = 1;
    std::uint16_t B = 2;
    std::uint8_t C = 3;
    bool D = false;
    std::string T = "-";
};

// Numbers only, with a gap at 7 and after the last field.
constexpr bloco_config::Bloco<Registro, 4> kNumeros{
    12, Enchimento::Mantido, {{0, &Registro::A}, {4, &Registro::B}, {6, &Registro::C}, {8, &Registro::D}}};
// A text of 4 units at 8, written cut to 3 so that the last unit stays its zero.
constexpr bloco_config::Bloco<Registro, 3> kComTexto{
    16, Enchimento::Zerado, {{0, &Registro::A}, {4, &Registro::B}, {8, &Registro::T, 4, 3}}};

const Registro kValores{0x11223344, 0x5566, 0x77, true, "xyzw"};

} // namespace

TEST(BlocoConfig, EscreveCadaLarguraEOEnchimento) {
    Bytes b(12, 0xAA);
    kNumeros.Escrever(kValores, b.data());
    EXPECT_EQ(b, (Bytes{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77, 0xAA, 0x01, 0xAA, 0xAA, 0xAA}));

    Bytes t(16, 0xAA);
    kComTexto.Escrever(kValores, t.data());
    EXPECT_EQ(t, (Bytes{0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0, 0, 'x', 0, 'y', 0, 'z', 0, 0, 0}));
}

TEST(BlocoConfig, LeCadaLarguraEDeixaOPadraoDoQueNaoEstaNoBloco) {
    const Bytes b = {0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x77, 0xAA, 0x02, 0xAA, 0xAA, 0xAA};
    const Registro r = kNumeros.Ler(b.data());
    EXPECT_EQ(r.A, 0x11223344u);
    EXPECT_EQ(r.B, 0x5566);
    EXPECT_EQ(r.C, 0x77);
    EXPECT_TRUE(r.D); // any byte but zero
    EXPECT_EQ(r.T, "-");

    // The text ends at its first zero unit, else after the units it is read to.
    Bytes t(18, 0);
    for (std::size_t i = 0; i < 5; ++i)
        t[8 + 2 * i] = static_cast<std::uint8_t>("abcde"[i]); // the fifth lies past the field
    EXPECT_EQ(kComTexto.Ler(t.data()).T, "abcd");
    t[8 + 2 * 2] = 0;
    EXPECT_EQ(kComTexto.Ler(t.data()).T, "ab");
}
