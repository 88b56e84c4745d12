// The image builder alone: every field of a small image on its own line, named, at its offset.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConstrutorImagem.h"

using kylinker::ConstrutorImagem;

namespace {

// Most significant byte first, as the image stores its numbers: Be32(208) is 00 00 00 D0.
fluxo::Bytes Be32(std::uint32_t x) {
    fluxo::Bytes b;
    fluxo::EscreverU32BE(b, x);
    return b;
}

// Adds no terminator. Where the image holds one, the caller passes it in the string, as
// std::string("tab", 4) does by taking in the literal's zero.
fluxo::Bytes Texto(const std::string& s) {
    return fluxo::Bytes(s.begin(), s.end());
}

// An index entry's name: 8 bytes, zero-padded.
fluxo::Bytes Nome8(const std::string& s) {
    fluxo::Bytes b = Texto(s);
    b.resize(8, 0);
    return b;
}

// One expected piece of the image. `offset` is counted from the start of the file, and `nome`
// serves just to point at the piece in a failure message.
struct Campo {
    const char* nome;
    std::size_t offset;
    fluxo::Bytes bytes;
};

} // namespace

// The table follows the file from its first byte to its last. MD5 and CRC-16/MODBUS were
// computed apart from this code base.
TEST(ConstrutorImagem, CadaCampoDaImagem) {
    // The builder input refers to these records by pointer, so they must outlive the call to
    // Construir. Their own offset is 0 while other addresses are expected in the image, which
    // shows that the address comes from the number paired with the pointer.
    const kylinker::DebugKy tab{"tab", 0, 8, 40}, av{"av", 0, 7, 0}, p{"p", 0, 0, 0},
        main{"main_init", 0, 0, 0};
    ConstrutorImagem::Entrada e;
    // Four different bytes, so a wrong byte order shows.
    e.equipamento = 0x0A0B0C0D;
    e.codigo = {0x0D, 0x01, 0x2C, 0x40, 0xFB, 0xF5};
    // Appears as the memory size of "dmem", whose size in the file is 0: the section reserves data
    // memory but stores no bytes.
    e.dmem = 304;
    e.entrada = 3;
    e.tabelaConfig = 5;
    // Goes to the last word of the "cfgeq" index entry, where the other entries hold a record
    // count.
    e.versaoConfig = 4;
    e.config = {0xC0, 0xFF, 0x01};
    // The expected table has "bacs" first. U+0141 as a whole is above 'b' (0x62), but its low byte
    // 0x41 is below it, so an order taken from the bytes written would fail here.
    e.modulos = {{u"\u0141abc", 0}, {u"bacs", 2}};
    e.debugV = {{&tab, 0x10}};
    e.debugAV = {{&av, 1}};
    e.debugAP = {{&p, 3}};
    e.debugL = {{&main, 3}};

    // P = 6 code bytes + 16 of MD5 = 22; "pmem" is 32 + P = 54 bytes from 208.
    const std::vector<Campo> campos = {
        {"header.magia", 0, Texto("KyEXE")},
        {"header.versao", 5, {'1'}},
        {"header.reservado1", 6, {0, 0}},
        {"header.secoes", 8, {8}},
        {"header.reservado2", 9, {0, 0, 0}},
        {"header.equipamento", 12, {0x0A, 0x0B, 0x0C, 0x0D}},
        {"pmem.nome", 16, Nome8("pmem")},
        {"pmem.offset", 24, Be32(208)},
        {"pmem.tamanho", 28, Be32(54)},
        {"pmem.memoria", 32, Be32(54)},
        {"pmem.quantidade", 36, Be32(0)},
        {"dmem.nome", 40, Nome8("dmem")},
        {"dmem.offset", 48, Be32(262)},
        {"dmem.tamanho", 52, Be32(0)},
        {"dmem.memoria", 56, Be32(304)},
        {"dmem.quantidade", 60, Be32(0)},
        {"cfgeq.nome", 64, Nome8("cfgeq")},
        {"cfgeq.offset", 72, Be32(262)},
        {"cfgeq.tamanho", 76, Be32(3)},
        {"cfgeq.memoria", 80, Be32(3)},
        {"cfgeq.versao", 84, Be32(4)},
        {"modules.nome", 88, Nome8("modules")},
        {"modules.offset", 96, Be32(265)},
        {"modules.tamanho", 100, Be32(10)},
        {"modules.memoria", 104, Be32(0)},
        {"modules.quantidade", 108, Be32(2)},
        {"debugv.nome", 112, Nome8("debugv")},
        {"debugv.offset", 120, Be32(275)},
        {"debugv.tamanho", 124, Be32(13)},
        {"debugv.memoria", 128, Be32(0)},
        {"debugv.quantidade", 132, Be32(1)},
        {"debugav.nome", 136, Nome8("debugav")},
        {"debugav.offset", 144, Be32(288)},
        {"debugav.tamanho", 148, Be32(8)},
        {"debugav.memoria", 152, Be32(0)},
        {"debugav.quantidade", 156, Be32(1)},
        {"debugap.nome", 160, Nome8("debugap")},
        {"debugap.offset", 168, Be32(296)},
        {"debugap.tamanho", 172, Be32(6)},
        {"debugap.memoria", 176, Be32(0)},
        {"debugap.quantidade", 180, Be32(1)},
        {"debugl.nome", 184, Nome8("debugl")},
        {"debugl.offset", 192, Be32(302)},
        {"debugl.tamanho", 196, Be32(14)},
        {"debugl.memoria", 200, Be32(0)},
        {"debugl.quantidade", 204, Be32(1)},
        {"vetores.crc", 208, {0xB5, 0xF1}},
        {"vetores.marca", 210, {0x00, 0xFF}},
        {"vetores.tamanhoPmem", 212, Be32(54)},
        {"vetores.entrada", 216, Be32(3)},
        {"vetores.tabelaConfig", 220, Be32(5)},
        {"vetores.tabelaAcumul", 224, Be32(0xFFFFFFFF)},
        {"vetores.tamanhoCodigo", 228, Be32(6)},
        {"vetores.reservado6", 232, Be32(0)},
        {"vetores.reservado7", 236, Be32(0)},
        {"pmem.codigo", 240, {0x0D, 0x01, 0x2C, 0x40, 0xFB, 0xF5}},
        {"pmem.md5",
         246,
         {0x88, 0xEB, 0x42, 0x55, 0x89, 0x9F, 0x8D, 0x95, 0x87, 0x01, 0xCD, 0x61, 0xBA, 0x3B, 0x8D, 0xDF}},
        {"cfgeq.dados", 262, {0xC0, 0xFF, 0x01}},
        {"modules[0]", 265, {'b', 'a', 'c', 's', 2}},
        {"modules[1]", 270, {0x41, 'a', 'b', 'c', 0}}, // low byte of U+0141
        {"debugv[0].nome", 275, Texto(std::string("tab", 4))},
        {"debugv[0].endereco", 279, Be32(0x10)},
        {"debugv[0].tipo", 283, {8}},
        {"debugv[0].tamanhoArray", 284, Be32(40)},
        {"debugav[0].nome", 288, Texto(std::string("av", 3))},
        {"debugav[0].endereco", 291, Be32(1)},
        {"debugav[0].tipo", 295, {7}},
        {"debugap[0].nome", 296, Texto(std::string("p", 2))},
        {"debugap[0].endereco", 298, Be32(3)},
        {"debugl[0].nome", 302, Texto(std::string("main_init", 10))},
        {"debugl[0].endereco", 312, Be32(3)},
    };

    // The section offsets follow from the sizes. Header and index take 16 + 8 * 24 = 208 bytes;
    // "pmem" ends at 208 + 54 = 262, "cfgeq" at 265, "modules" at 275 (two records of 5), "debugv"
    // at 288 (4 + 4 + 1 + 4), "debugav" at 296, "debugap" at 302 and "debugl" at 316.
    const ConstrutorImagem::Resultado r = ConstrutorImagem::Construir(e);
    ASSERT_EQ(r.erro, 0);
    std::size_t fim = 0;
    for (const Campo& c : campos) {
        // Each piece must begin where the last one ended, so a byte left out of the table fails
        // the test instead of going unchecked.
        ASSERT_EQ(c.offset, fim) << "the table skips or overlaps bytes at " << c.nome;
        fim = c.offset + c.bytes.size();
        // Has to stop the test: the next line would otherwise form iterators past the end of the
        // image.
        ASSERT_LE(fim, r.imagem.size()) << c.nome;
        EXPECT_EQ(fluxo::Bytes(r.imagem.begin() + static_cast<std::ptrdiff_t>(c.offset),
                               r.imagem.begin() + static_cast<std::ptrdiff_t>(fim)),
                  c.bytes)
            << c.nome;
    }
    EXPECT_EQ(r.imagem.size(), fim) << "bytes after the last section";
}

// No code, no configuration, no modules, no debug records: every section after "pmem" is empty
// and begins where the one before it ends.
TEST(ConstrutorImagem, ImagemVazia) {
    const ConstrutorImagem::Resultado r = ConstrutorImagem::Construir({});
    ASSERT_EQ(r.erro, 0);
    // 208 bytes of header and index, 32 of vector table and the 16 of the MD5, which is there even
    // without code: 256 in all.
    ASSERT_EQ(r.imagem.size(), 208u + 32 + 16);
    // Size word of the first index entry, "pmem": 32 + 16 = 48.
    EXPECT_EQ(fluxo::LerU32BE(r.imagem.data() + 16 + 12), 48u);
    // Index entries 1 to 7, of 24 bytes each, with the offset at +8 and the size at +12. As
    // nothing adds bytes, they all point to the end of the image, 256.
    for (std::size_t i = 1; i < 8; ++i) {
        const std::uint8_t* entrada = r.imagem.data() + 16 + 24 * i;
        EXPECT_EQ(fluxo::LerU32BE(entrada + 8), 256u) << i;
        EXPECT_EQ(fluxo::LerU32BE(entrada + 12), 0u) << i;
    }
    // Words 2 to 4 are the entry point and the two table addresses. Address 0 is a valid place in
    // the code, so "none" is written as all ones.
    for (std::size_t w = 2; w <= 4; ++w)
        EXPECT_EQ(fluxo::LerU32BE(r.imagem.data() + 208 + 4 * w), 0xFFFFFFFFu) << w;
    // Word 5 is the code size, which leaves out the MD5.
    EXPECT_EQ(fluxo::LerU32BE(r.imagem.data() + 208 + 20), 0u);
}
