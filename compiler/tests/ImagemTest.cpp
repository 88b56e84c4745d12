// The "KyOBJ" container and the records of its tables.

#include <gtest/gtest.h>

#include <cstring>

#include "Compilar.h"

using namespace teste;

namespace {

// Checks the image as a container: a 16-byte header, a directory of 24-byte entries, then the
// section data back to back. The tests compile small sources, split the image with Secoes or
// SecaoPorNome, and compare each table's records as hex. Addresses and reference indexes in one
// table must agree with positions in another, so the expected bytes follow from the order of the
// source lines.
TEST(Imagem, EmptySourceGives112Bytes) {
    auto r = Compilar({});
    ASSERT_TRUE(r.imagem);
    Bytes esperado = {'K', 'y', 'O', 'B', 'J', '1', 0, 0, 4, 0, 0, 0, 0, 0, 0, 0};
    // The four debug sections are listed even when they hold nothing. Four entries end at 16 + 4 *
    // 24 = 112, which is the offset each of them carries.
    for (const char* nome : {"debugv", "debugav", "debugap", "debugl"}) {
        std::uint8_t campo[8] = {};
        // Copies the name without its terminator into a zeroed field, so shorter names are padded
        // with zeros up to eight bytes.
        std::memcpy(campo, nome, std::strlen(nome));
        esperado.insert(esperado.end(), campo, campo + 8);
        fluxo::EscreverU32BE(esperado, 112);
        for (int i = 0; i < 3; ++i)
            fluxo::EscreverU32BE(esperado, 0);
    }
    EXPECT_EQ(*r.imagem, esperado);
    EXPECT_EQ(r.imagem->size(), 112u);

    auto comentarios = Compilar({"", "// only a comment", "   "});
    ASSERT_TRUE(comentarios.imagem);
    EXPECT_EQ(*comentarios.imagem, esperado);
}

TEST(Imagem, AllElevenSectionsInOrderWithChainedOffsets) {
    // The instructions start at 0, 3, 6, 9, 11 and 12. Positions 9 and 11 come back in the
    // attribute tables, and the export of l comes before its definition.
    auto r = Compilar({".var v u16", ".import var iv u8", ".import label il", ".export var v",
                       ".export label l", ".attr var av u8 1", ".attr param ap 2", "l: load [v]", "load [iv]",
                       "call il", "load this[av]", "get ap", "jump l"});
    ASSERT_TRUE(r.imagem) << r.mensagens[0].texto;
    const auto secoes = Secoes(*r.imagem);
    std::vector<std::string> nomes;
    for (const auto& s : secoes)
        nomes.push_back(s.nome);
    EXPECT_EQ(nomes, (std::vector<std::string>{"pmem", "dmem", "linkvar", "linklbl", "reftbl", "exp_var",
                                               "exp_lbl", "debugv", "debugav", "debugap", "debugl"}));
    // Byte 8 of the header holds the number of sections.
    EXPECT_EQ((*r.imagem)[8], 11);
    // Data starts right after the directory, at 16 + 24 * 11 = 280, and each section starts where
    // the one before it ends.
    std::uint32_t offset = 16 + 24 * 11;
    for (const auto& s : secoes) {
        EXPECT_EQ(s.offset, offset) << s.nome;
        offset += s.comprimento;
    }
    EXPECT_EQ(r.imagem->size(), offset);

    const auto& pmem = secoes[0];
    EXPECT_EQ(Hex(pmem.dados), "09 00 00 05 00 00 51 00 00 71 01 8A 41 00 00");
    EXPECT_EQ(pmem.terceiro, pmem.comprimento);
    EXPECT_EQ(pmem.contagem, 0u);
    EXPECT_EQ(secoes[1].comprimento, 0u);
    EXPECT_EQ(secoes[1].terceiro, 2u); // own data memory only
    // dmem has a size but no bytes in the image, so the next section shares its offset.
    EXPECT_EQ(secoes[1].offset, secoes[2].offset);

    // linkvar: v (own, address 0) and iv (imported); references 0 and 1.
    EXPECT_EQ(Hex(secoes[2].dados), "76 00 00 00 00 00 00 00 00 00 01 00 00 00 00 00 00 00 00 "
                                    "69 76 00 01 00 00 00 01 00 00 00 01 00 00 00 00 00 00 00 00");
    EXPECT_EQ(secoes[2].contagem, 2u);
    // linklbl in the order labels were first named: il, then l.
    EXPECT_EQ(Hex(secoes[3].dados), "69 6C 00 01 00 00 00 02 00 00 00 01 00 00 00 00 00 00 00 00 "
                                    "6C 00 00 00 00 00 03 00 00 00 01 00 00 00 00 00 00 00 00");
    // One reference each for v, iv, il and l, at 12 bytes a record. The uses of av and ap add
    // none, since their values are already in the code.
    EXPECT_EQ(secoes[4].contagem, 4u);
    EXPECT_EQ(secoes[4].comprimento, 48u);
    EXPECT_EQ(Hex(secoes[5].dados), "76 00 00 00 00 00");
    EXPECT_EQ(Hex(secoes[6].dados), "6C 00 00 00 00 00");
    // debugv: v, U16, no array size; imported iv has no record.
    EXPECT_EQ(Hex(secoes[7].dados), "76 00 00 00 00 00 04 00 00 00 00");
    // debugav: use of av at position 9, type U8; debugap: use of ap at 11.
    EXPECT_EQ(Hex(secoes[8].dados), "61 76 00 00 00 00 09 01");
    EXPECT_EQ(Hex(secoes[9].dados), "61 70 00 00 00 00 0B");
    // debugl: own labels only.
    EXPECT_EQ(Hex(secoes[10].dados), "6C 00 00 00 00 00");

    // Seven-character names keep exactly one zero byte.
    const std::uint8_t* entrada = r.imagem->data() + 16 + 24 * 2;
    // The explicit length 8 keeps the zero byte in both strings; without it the literal would end
    // at the first zero and the lengths would differ.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(entrada), 8), std::string("linkvar\0", 8));
}

TEST(Imagem, AFileGivesTheImageOfItsLines) {
    const Linhas fonte = {".var v u16",       ".import var iv u8",  ".import label il",
                          ".export var v",    ".export label l",    ".attr var av u8 1",
                          ".attr param ap 2", "l: load [v] // c",   "load [iv]",
                          "call il",          "load this[av]",      "get ap",
                          "jump l",           ".dc 'A\xE7\xE3o', 0"};
    // The same lines go through both routes. The last one holds Windows-1252 bytes that are not
    // valid UTF-8, so the file route must keep them as they are.
    auto linhas = Compilar(fonte);
    auto arquivo = CompilarArquivo(fonte);
    ASSERT_TRUE(linhas.imagem);
    ASSERT_TRUE(arquivo.imagem);
    EXPECT_EQ(*arquivo.imagem, *linhas.imagem);
}

TEST(Imagem, OnlyVariablesGiveDmemWithItsSizeInTheThirdField) {
    auto r = Compilar({".var a u8", ".var b u32", ".var c s16"});
    ASSERT_TRUE(r.imagem);
    const auto secoes = Secoes(*r.imagem);
    // dmem and the four debug sections; nothing here writes code or needs a link or export table.
    ASSERT_EQ(secoes.size(), 5u);
    EXPECT_EQ(secoes[0].nome, "dmem");
    EXPECT_EQ(secoes[0].terceiro, 7u);
    EXPECT_EQ(secoes[0].offset, secoes[1].offset);
    // Addresses 0, 1 and 5.
    EXPECT_EQ(
        Hex(secoes[1].dados),
        "61 00 00 00 00 00 01 00 00 00 00 62 00 00 00 00 01 05 00 00 00 00 63 00 00 00 00 05 03 00 00 00 00");
}

TEST(Imagem, OnlyImportedVariablesGiveNoDmem) {
    auto r = Compilar({".import var a u8", ".import var b array(4)"});
    ASSERT_TRUE(r.imagem);
    // A section that is absent comes back with an empty name. The total of 112 bytes also shows
    // that imported variables add no debug record.
    EXPECT_EQ(SecaoPorNome(*r.imagem, "dmem").nome, "");
    EXPECT_EQ(r.imagem->size(), 112u);
}

TEST(Imagem, TableRecords) {
    // Three references on a variable, two on a label: reftbl 0..2 then 3..4.
    auto r = Compilar({".var x u8", "l: load [x]", "store [x]", "load &x", "jump l", "call l"});
    ASSERT_TRUE(r.imagem);
    // The record reads name, imported 0, first reference 0, three references. The label's record
    // below starts at reference 3 for that reason.
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "linkvar").dados),
              "78 00 00 00 00 00 00 00 00 00 03 00 00 00 00 00 00 00 00");
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "linklbl").dados),
              "6C 00 00 00 00 00 03 00 00 00 02 00 00 00 00 00 00 00 00");

    // Array size in debugv for Array only; exported but unreferenced variable not in linkvar.
    auto a = Compilar({".var buf array(300)", ".export var buf"});
    ASSERT_TRUE(a.imagem);
    // The array type is 08 and its size 300 is stored as 00 00 01 2C.
    EXPECT_EQ(Hex(SecaoPorNome(*a.imagem, "debugv").dados), "62 75 66 00 00 00 00 00 08 00 00 01 2C");
    EXPECT_EQ(SecaoPorNome(*a.imagem, "linkvar").nome, "");
    EXPECT_EQ(Hex(SecaoPorNome(*a.imagem, "exp_var").dados), "62 75 66 00 00 00 00 00");

    // Two uses of one parameter attribute: two debugap records at the two positions.
    auto p = Compilar({".attr param p 1", "get p", "nop", "save p"});
    ASSERT_TRUE(p.imagem);
    const auto ap = SecaoPorNome(*p.imagem, "debugap");
    EXPECT_EQ(ap.contagem, 2u);
    // get p is at 0 and the nop at 1, so save p is at 2.
    EXPECT_EQ(Hex(ap.dados), "70 00 00 00 00 00 70 00 00 00 00 02");

    // One-letter label: 6-byte debugl record.
    auto l = Compilar({"a:"});
    ASSERT_TRUE(l.imagem);
    EXPECT_EQ(SecaoPorNome(*l.imagem, "debugl").comprimento, 6u);
}

TEST(Imagem, CompilingTwiceGivesTheSameBytes) {
    Linhas fonte = {".var x u8", "l: load [x]", "jump l", ".export label l"};
    Mensagens m;
    Compilador c(nullptr, "", &PalavrasReservadas(), &m, nullptr);
    // Each run gets its own copy of the lines, so a difference in the images could come only from
    // state kept in the compiler between runs, such as symbols or references of the first one.
    Linhas a = fonte, b = fonte;
    auto primeira = c.GetCodigoCompilado(a);
    auto segunda = c.GetCodigoCompilado(b);
    ASSERT_TRUE(primeira && segunda);
    EXPECT_EQ(*primeira, *segunda);
    // Both runs report into the same list, so this covers the two of them.
    EXPECT_TRUE(m.lista.empty());
}

} // namespace
