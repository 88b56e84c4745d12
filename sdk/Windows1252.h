#pragma once

// Text encodings of the tool chain. Byte-level texts (assembler source lines, names in images,
// `.dc` strings) are Windows-1252; everything else is UTF-8. Text files are decoded by their
// byte-order mark (UTF-8, UTF-16), else as UTF-8 when valid, else as Windows-1252.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace win1252 {

// Code points of 0x80..0x9F. The five holes map to the C1 control of the same number, so every
// byte survives a round trip.
inline constexpr char32_t kAlto[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                       0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline char32_t ParaUnicode(unsigned char c) {
    return (c >= 0x80 && c <= 0x9F) ? kAlto[c - 0x80] : char32_t{c};
}

// The Windows-1252 byte of a code point, or '?' when it has none.
inline char DeUnicode(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<char>(cp);
    for (int i = 0; i < 32; ++i)
        if (kAlto[i] == cp)
            return static_cast<char>(0x80 + i);
    return '?';
}

inline void AnexarUtf8(std::string& s, char32_t cp) {
    if (cp < 0x80) {
        s += static_cast<char>(cp);
    } else if (cp < 0x800) {
        s += static_cast<char>(0xC0 | (cp >> 6));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        s += static_cast<char>(0xE0 | (cp >> 12));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (cp >> 18));
        s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes one UTF-8 sequence at s[i]; answers false on a malformed, overlong or surrogate one.
inline bool LerUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    std::size_t n;
    char32_t minimo;
    if (c < 0x80) {
        cp = c;
        ++i;
        return true;
    } else if ((c & 0xE0) == 0xC0) {
        n = 1, cp = c & 0x1F, minimo = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        n = 2, cp = c & 0x0F, minimo = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        n = 3, cp = c & 0x07, minimo = 0x10000;
    } else {
        return false;
    }
    if (i + n >= s.size())
        return false;
    for (std::size_t k = 1; k <= n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80)
            return false;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    if (cp < minimo || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    i += n + 1;
    return true;
}

inline bool Utf8Valido(std::string_view s) {
    char32_t cp;
    for (std::size_t i = 0; i < s.size();)
        if (!LerUtf8(s, i, cp))
            return false;
    return true;
}

inline std::string ParaUtf8(std::string_view ansi) {
    std::string r;
    r.reserve(ansi.size());
    for (unsigned char c : ansi)
        AnexarUtf8(r, ParaUnicode(c));
    return r;
}

// Malformed sequences and characters Windows-1252 cannot carry become '?'.
inline std::string DeUtf8(std::string_view utf8) {
    std::string r;
    r.reserve(utf8.size());
    char32_t cp;
    for (std::size_t i = 0; i < utf8.size();) {
        if (LerUtf8(utf8, i, cp)) {
            r += DeUnicode(cp);
        } else {
            r += '?';
            ++i;
        }
    }
    return r;
}

// A UTF-8 text with every malformed byte replaced by '?'.
inline std::string Sanear(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t inicio = i;
        if (LerUtf8(s, i, cp))
            r.append(s.substr(inicio, i - inicio));
        else
            r += '?', ++i;
    }
    return r;
}

// Lower case of one Windows-1252 byte (letters of the code page, as the platform's lower-casing).
inline char Minuscula(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<char>(c + 0x10);
    if (c == 0x9F)
        return static_cast<char>(0xFF);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return static_cast<char>(c + 0x20);
    return ch;
}

inline std::string Minusculas(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = Minuscula(c);
    return r;
}

// Lower case of a UTF-8 text for the letters Windows-1252 knows; other characters unchanged.
inline std::string MinusculasUtf8(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    char32_t cp;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t inicio = i;
        if (!LerUtf8(s, i, cp)) {
            r += s[i++];
            continue;
        }
        const char b = DeUnicode(cp);
        if (b != '?' || cp == '?') {
            AnexarUtf8(r, ParaUnicode(static_cast<unsigned char>(Minuscula(b))));
        } else {
            r.append(s.substr(inicio, i - inicio));
        }
    }
    return r;
}

// Decodes the bytes of a text file to UTF-8: BOM UTF-8 / UTF-16, else UTF-8 when valid, else
// Windows-1252.
inline std::string DecodificarArquivo(std::string_view bytes) {
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (bytes.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF)
        return Sanear(bytes.substr(3));
    if (bytes.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) {
        const bool le = u(0) == 0xFF;
        std::string r;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            char32_t w = le ? (u(i) | (u(i + 1) << 8)) : ((u(i) << 8) | u(i + 1));
            if (w >= 0xD800 && w <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t w2 = le ? (u(i + 2) | (u(i + 3) << 8)) : ((u(i + 2) << 8) | u(i + 3));
                if (w2 >= 0xDC00 && w2 <= 0xDFFF) {
                    w = 0x10000 + ((w - 0xD800) << 10) + (w2 - 0xDC00);
                    i += 2;
                }
            }
            if (w >= 0xD800 && w <= 0xDFFF)
                w = 0xFFFD;
            AnexarUtf8(r, w);
        }
        return r;
    }
    if (Utf8Valido(bytes))
        return std::string(bytes);
    return ParaUtf8(bytes);
}

// A text field of fixed width in a block: UTF-16LE units, ended by a zero unit when shorter.
// Reads at most `unidades` units; a surrogate unit alone becomes '?'.
inline std::string LerCampoUtf16LE(const std::uint8_t* campo, std::size_t unidades) {
    std::string r;
    for (std::size_t i = 0; i < unidades; ++i) {
        const char32_t u = static_cast<char32_t>(campo[2 * i] | (campo[2 * i + 1] << 8));
        if (u == 0)
            break;
        AnexarUtf8(r, (u >= 0xD800 && u <= 0xDFFF) ? U'?' : u);
    }
    return r;
}

// Writes at most `unidades` UTF-16LE units of a UTF-8 text (the field must already be zeroed);
// malformed bytes and characters beyond one unit become '?'.
inline void GravarCampoUtf16LE(std::uint8_t* campo, std::size_t unidades, std::string_view utf8) {
    std::size_t n = 0;
    char32_t cp;
    for (std::size_t i = 0; i < utf8.size() && n < unidades; ++n) {
        if (!LerUtf8(utf8, i, cp))
            cp = U'?', ++i;
        const char32_t u = cp > 0xFFFF ? U'?' : cp;
        campo[2 * n] = static_cast<std::uint8_t>(u);
        campo[2 * n + 1] = static_cast<std::uint8_t>(u >> 8);
    }
}

// Splits a text into lines at CR LF, LF or CR; a final line break adds no empty line.
inline std::vector<std::string> DividirLinhas(std::string_view texto) {
    std::vector<std::string> linhas;
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        if (texto[i] == '\n' || texto[i] == '\r') {
            linhas.emplace_back(texto.substr(inicio, i - inicio));
            if (texto[i] == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n')
                ++i;
            inicio = i + 1;
        }
    }
    if (inicio < texto.size())
        linhas.emplace_back(texto.substr(inicio));
    return linhas;
}

} // namespace win1252
