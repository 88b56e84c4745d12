// A source file's bytes to Windows-1252 text, in place.

#include <gtest/gtest.h>

#include "DecodificacaoFonte.h"
#include "Windows1252.h"

namespace {

TEST(DecodificacaoFonte, ByteOrderMarkElseUtf8ElseWindows1252) {
    const std::string ascii(21, 'a'); // past the first blocks of eight
    struct Caso {
        std::string bytes;
        std::string texto;
    };
    const Caso casos[] = {
        {"", ""},
        {"nop\r\n", "nop\r\n"},
        {"\xEF\xBB\xBF", ""},
        {"\xEF\xBB\xBF.dc '\xC3\xA7\xE2\x82\xAC'\n", ".dc '\xE7\x80'\n"},
        {"\xEF\xBB\xBF\xE7 \xC3", "? ?"},                 // after the mark, malformed bytes are '?'
        {".dc '\xC3\xA7\xE2\x82\xAC'", ".dc '\xE7\x80'"}, // valid UTF-8
        {ascii + "\xE2\x86\x92", ascii + "?"},            // no Windows-1252 character
        {ascii + "\xC3\xA7", ascii + "\xE7"},             // first non-ASCII byte at an odd place
        {".dc '\xE7\x80'", ".dc '\xE7\x80'"},             // not UTF-8: Windows-1252 as it is
        {ascii + "\xC3\xA7" + ascii + "\xE7", ascii + "\xC3\xA7" + ascii + "\xE7"},
        {"\xC3", "\xC3"}, // cut sequence at the end
        {std::string("\xFF\xFE.\0d\0c\0 \0'\0\xE7\0\xAC\x20'\0", 18), ".dc '\xE7\x80'"}, // UTF-16 LE
        {std::string("\xFE\xFF\0a\0\n", 6), "a\n"},                                      // UTF-16 BE
    };
    for (const auto& c : casos) {
        std::string texto = c.bytes;
        DecodificarFonte(texto);
        EXPECT_EQ(texto, c.texto) << c.bytes;
        // What the program's text reading gives, taken back to Windows-1252.
        EXPECT_EQ(texto, win1252::DeUtf8(win1252::DecodificarArquivo(c.bytes))) << c.bytes;
    }
}

} // namespace
