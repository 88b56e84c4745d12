// Directives and data statements: the bytes they write and the symbols they record.

#include <gtest/gtest.h>

#include "Compilar.h"

using namespace teste;

namespace {

// Compiles short sources held as lines and compares the resulting image sections, printed as hex,
// with bytes worked out by hand. Tests of data statements look only at the program memory, while
// tests of symbols read the link, export and debug tables that the same compilation fills. A row
// of Caso pairs a source with the program memory it must give.
struct Caso {
    Linhas fonte;
    const char* bytes;
};

TEST(Diretivas, DataStatementsWriteBigEndianBytes) {
    // Values are cut to the width of the statement and stored high byte first: 3000000000 is
    // 0xB2D05E00, so .dd gives B2 D0 5E 00. The range takes in both the signed and unsigned
    // readings, as .db 255 and .db -128 show.
    const Caso casos[] = {
        {{".define N 10", ".db N"}, "0A"},
        {{".define t true", ".db t"}, "FF"},
        {{".db 255"}, "FF"},
        {{".db -128"}, "80"},
        {{".db 1, 2,3"}, "01 02 03"},
        {{".db 0xFFFFFFFF"}, "FF"},
        {{".dw 0x1234"}, "12 34"},
        {{".dw 65535, -32768"}, "FF FF 80 00"},
        {{".dd 1"}, "00 00 00 01"},
        {{".dd 3000000000"}, "B2 D0 5E 00"},
        {{".dd 4294967295, -2147483648"}, "FF FF FF FF 80 00 00 00"},
        {{".df 1.5"}, "3F C0 00 00"},
        {{".df -2, 0.1"}, "C0 00 00 00 3D CC CC CD"},
        {{".df 99999999999"}, "51 BA 43 B7"},
        {{".dc 'AB', 0"}, "41 42 00"},
        {{".dc 'a b//c'"}, "61 20 62 2F 2F 63"},
        {{".dc -128, 127, 0x7F"}, "80 7F 7F"},
        {{".dc '\xE7'"}, "E7"}, // Windows-1252 byte kept as is
        {{".DB 1 // comment"}, "01"},
        {{"  .db   1"}, "01"},
        {{".var v u8", ".dd 7, &v"}, "00 00 00 07 00 00 00 00"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Hex(Pmem(c.fonte)), c.bytes) << c.fonte[0];
}

TEST(Diretivas, DataAddressesBecomeFixedReferences) {
    // The .db fills byte 0, so the three .dd fields start at 1, 5 and 9, the positions in the
    // reference records. The fields themselves stay zero.
    auto r = Compilar({".var a u32", ".var v array(10)", ".db 1", ".dd &v[3]", ".dd &v", ".dd &lbl", "lbl:"});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "01 00 00 00 00 00 00 00 00 00 00 00 00");
    // v: two references (addend 3, then 0); lbl: absolute, fixed width 4.
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "reftbl").dados), "00 00 00 01 04 01 00 00 00 00 00 03 "
                                                            "00 00 00 05 04 01 00 00 00 00 00 00 "
                                                            "00 00 00 09 04 01 02 00 00 00 00 00");
}

// The own variables get consecutive addresses; imported ones take no data memory.
TEST(Diretivas, VariableAddressesAndDataMemory) {
    // Addresses are packed without alignment: a at 0, b at 1, c at 5, buf at 7 and buf2 at 17
    // (0x11).
    auto r = Compilar({".var a u8", ".var b u32", ".import var i u16", ".var c s16", ".var buf array(10)",
                       ".define ten 10", ".var buf2 array(ten)", ".export var a", ".export var b",
                       ".export var c", ".export var buf", ".export var buf2"});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(SecaoPorNome(*r.imagem, "dmem").terceiro, 1u + 4 + 2 + 10 + 10);
    // exp_var lists name + address.
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "exp_var").dados),
              "61 00 00 00 00 00 62 00 00 00 00 01 63 00 00 00 00 05 "
              "62 75 66 00 00 00 00 07 62 75 66 32 00 00 00 00 11");
}

TEST(Diretivas, ForwardJumpThenImportBindsOneLabel) {
    // The jump names ext before its import, so both uses must end up on one record.
    auto r = Compilar({"jump ext", ".import label ext", "call ext"});
    ASSERT_TRUE(r.imagem) << (r.mensagens.empty() ? "" : r.mensagens[0].texto);
    const auto link = SecaoPorNome(*r.imagem, "linklbl");
    EXPECT_EQ(link.contagem, 1u);
    // name, imported 1, first reference 0, two references, address 0, 0
    EXPECT_EQ(Hex(link.dados), "65 78 74 00 01 00 00 00 00 00 00 00 02 00 00 00 00 00 00 00 00");
    EXPECT_EQ(SecaoPorNome(*r.imagem, "debugl").contagem, 0u);
}

TEST(Diretivas, LabelsDefinedTwiceMoveToTheLaterAddress) {
    // The nop takes one byte, so the second a: stands at address 1.
    auto r = Compilar({"a:", "nop", "a:", ".export label a"});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "exp_lbl").dados), "61 00 00 00 00 01");
}

TEST(Diretivas, AttributeWithAnotherWordIsIgnored) {
    auto r = Compilar({".attr foo x 3", "nop"});
    ASSERT_TRUE(r.imagem);
    EXPECT_TRUE(r.mensagens.empty());
}

TEST(Diretivas, NamesAreCaseInsensitiveAndMayRepeatAcrossKinds) {
    // The operand's form picks the kind: brackets take the u8 variable (05), jump takes the label
    // (41).
    auto r = Compilar({".VAR Valor U8", "Valor: load [VALOR]", "jump VALOR", ".export label valor"});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "05 00 00 41 00 00");
}

} // namespace
