/*
 * Checks the conversions between Windows-1252 and UTF-8 and the text helpers that go with them:
 * lower case, file decoding, line splitting and fixed UTF-16 fields. Characters that cannot be
 * represented are expected to become '?'.
 */
#include <gtest/gtest.h>

#include "Windows1252.h"

using namespace win1252;

TEST(Windows1252, RoundTripOfEveryByte) {
    std::string todos;
    // The int counter can reach 256 and end the loop; an 8-bit one would wrap.
    for (int c = 0; c < 256; ++c)
        todos += static_cast<char>(c);
    const std::string utf8 = ParaUtf8(todos);
    EXPECT_TRUE(Utf8Valido(utf8));
    EXPECT_EQ(DeUtf8(utf8), todos);
}

TEST(Windows1252, ConversionsOfKnownCharacters) {
    EXPECT_EQ(ParaUtf8("\x80"), "\u20AC");
    EXPECT_EQ(ParaUtf8("\xE1"), "\u00E1");
    EXPECT_EQ(DeUtf8("ação"), "a\xE7\xE3o");
    EXPECT_EQ(DeUtf8("\u4E2D"), "?"); // not in the code page
    // The literal is split because "\xFFb" would be read as one hex escape.
    EXPECT_EQ(DeUtf8("a\xFF"
                     "b"),
              "a?b"); // malformed UTF-8
}

TEST(Windows1252, LowerCase) {
    // \xD7, the multiplication sign, sits among the capitals but has no lower case.
    EXPECT_EQ(Minusculas("ABC\xC1\xD7\x8A"), "abc\xE1\xD7\x9A");
    EXPECT_EQ(MinusculasUtf8("INVÁLIDO Ÿ"), "inválido ÿ");
}

TEST(Windows1252, DecodesTextFilesByBomThenUtf8ThenAnsi) {
    struct Caso {
        std::string bytes;
        std::string utf8;
    };
    // Texts with zero bytes are given their length, 6, or they would end at the first zero. The
    // pair D83D DE00 must join into U+1F600.
    const Caso casos[] = {
        {"\xEF\xBB\xBF"
         "ação",
         "ação"},
        {std::string("\xFF\xFE"
                     "a\0\xE7\0",
                     6),
         "aç"},
        {std::string("\xFE\xFF\0a\0\xE7", 6), "aç"},
        {std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), "\U0001F600"},
        {"ação", "ação"},
        {"a\xE7\xE3o", "ação"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DecodificarArquivo(c.bytes), c.utf8) << c.utf8;
}

TEST(Windows1252, SplitsLinesLikeAStringList) {
    using V = std::vector<std::string>;
    // \r\n counts as one break, so no empty line appears between a and b.
    EXPECT_EQ(DividirLinhas("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
    EXPECT_EQ(DividirLinhas("a\n"), (V{"a"}));
    EXPECT_EQ(DividirLinhas("a\n\n"), (V{"a", ""}));
    EXPECT_EQ(DividirLinhas(""), V{});
}

TEST(Windows1252, FixedUtf16FieldsKeepWhatFits) {
    std::uint8_t campo[8] = {};
    // a, b and ç fill the 3 units allowed; the emoji needs two more and is dropped whole, not cut
    // in half.
    GravarCampoUtf16LE(campo, 3, "ab\xC3\xA7\xF0\x9F\x98\x80");
    EXPECT_EQ(std::vector<std::uint8_t>(campo, campo + 8),
              (std::vector<std::uint8_t>{'a', 0, 'b', 0, 0xE7, 0, 0, 0}));
    EXPECT_EQ(LerCampoUtf16LE(campo, 4), "abç");
    // Reading ends at the given length even without a zero.
    EXPECT_EQ(LerCampoUtf16LE(campo, 2), "ab");
    const std::uint8_t sozinho[4] = {0x3D, 0xD8, 'x', 0}; // a high surrogate alone
    EXPECT_EQ(LerCampoUtf16LE(sozinho, 2), "?x");
}
