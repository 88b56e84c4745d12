/*
 * Checks the byte writers and the reader that walks over their output. Reads move a shared
 * position forward, so they must follow the order of the writes.
 */
#include <gtest/gtest.h>

#include "FluxoBytes.h"

using namespace fluxo;

TEST(FluxoBytes, WritersPutBytesInTheirOrder) {
    Bytes v;
    EscreverU32BE(v, 0x12345678);
    EscreverU16BE(v, 0xABCD);
    EscreverU32LE(v, 0x12345678);
    EscreverU16LE(v, 0xABCD);
    EscreverNome(v, "ab");
    EXPECT_EQ(v,
              (Bytes{0x12, 0x34, 0x56, 0x78, 0xAB, 0xCD, 0x78, 0x56, 0x34, 0x12, 0xCD, 0xAB, 'a', 'b', 0}));
}

TEST(FluxoBytes, ReaderRoundTripsAndPatches) {
    Bytes v;
    EscreverU32BE(v, 0xDEADBEEF);
    EscreverU16LE(v, 0x0102);
    EscreverNome(v, "nome");
    // Overwrites the first two bytes in place, turning DE AD BE EF into 0A 0B BE EF.
    GravarU16BE(v.data(), 0x0A0B);
    LeitorBytes r(v);
    std::uint32_t a;
    std::uint16_t b;
    std::string n;
    ASSERT_TRUE(r.U32BE(a));
    EXPECT_EQ(a, 0x0A0BBEEFu);
    ASSERT_TRUE(r.U16LE(b));
    EXPECT_EQ(b, 0x0102);
    ASSERT_TRUE(r.Nome(n));
    EXPECT_EQ(n, "nome");
    EXPECT_TRUE(r.Fim());
}

TEST(FluxoBytes, ReaderRefusesToReadPastTheEnd) {
    const Bytes v{1, 2, 3, 'x'};
    LeitorBytes r(v);
    std::uint32_t a = 77;
    std::string n;
    const std::uint8_t* p = nullptr;
    // Leaves three bytes: 2, 3 and 'x'. Each refused call below must keep the position at 1, or
    // the final Bloco(3) would fail.
    r.Pular(1);
    EXPECT_FALSE(r.U32BE(a));
    EXPECT_EQ(a, 77u);
    EXPECT_EQ(r.Posicao(), 1u);
    EXPECT_FALSE(r.Nome(n)); // no terminating zero
    EXPECT_FALSE(r.Bloco(4, p));
    EXPECT_FALSE(r.Pular(4));
    EXPECT_FALSE(r.Posicionar(5));
    EXPECT_TRUE(r.Bloco(3, p));
    EXPECT_EQ(p[2], 'x');
}
