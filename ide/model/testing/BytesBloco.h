#pragma once

// Builds library block files field by field, in every form the reader accepts.

#include <cstdint>
#include <vector>

#include <QString>

namespace bytes_bloco {

using Bytes = std::vector<std::uint8_t>;

inline void Byte(Bytes& v, std::uint8_t x) {
    v.push_back(x);
}
inline void I32(Bytes& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
inline void I64(Bytes& v, std::uint64_t x) {
    for (int i = 0; i < 8; ++i)
        v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
}
inline void Str(Bytes& v, const QString& s) {
    std::uint32_t n = static_cast<std::uint32_t>(s.size() * 2);
    do {
        std::uint8_t b = n & 0x7F;
        n >>= 7;
        if (n) b |= 0x80;
        v.push_back(b);
    } while (n);
    for (QChar c : s) {
        v.push_back(static_cast<std::uint8_t>(c.unicode()));
        v.push_back(static_cast<std::uint8_t>(c.unicode() >> 8));
    }
}
inline void Stream(Bytes& v, const QByteArray& d) {
    I64(v, static_cast<std::uint64_t>(d.size()));
    v.insert(v.end(), d.begin(), d.end());
}

// An old block file: version without format prefix, one help stream, no debug names, an array
// size given in its byte.
inline Bytes BlocoAntigo(const QString& versao) {
    Bytes v;
    Str(v, versao);
    Str(v, QStringLiteral("Bloco antigo"));
    Stream(v, QByteArray("ajuda pt"));
    Byte(v, 1); // temInit
    I64(v, 0);  // no icon
    Str(v, QStringLiteral("{}"));
    I32(v, 2); // variables
    Str(v, QStringLiteral("ent"));
    Byte(v, 7);
    Byte(v, 0);
    Str(v, QStringLiteral("1.5"));
    Str(v, QStringLiteral("arr"));
    Byte(v, 8);
    Byte(v, 1);
    Str(v, QString());
    Byte(v, 5); // size in the byte
    I32(v, 1);  // parameters
    Str(v, QStringLiteral("k"));
    Byte(v, 7);
    Str(v, QStringLiteral("0"));
    Str(v, QStringLiteral("2.5"));
    Str(v, QStringLiteral("1"));
    I32(v, 1); // configurations
    Str(v, QStringLiteral("cfg"));
    Byte(v, 9);
    Str(v, QString());
    Str(v, QString());
    Str(v, QString());
    Byte(v, 0);
    I32(v, 300);
    I32(v, 1); // accumulators
    Str(v, QStringLiteral("acc"));
    Byte(v, 5);
    I32(v, 1); // modules
    Str(v, QStringLiteral("mdbs"));
    I32(v, 2);
    Str(v, QStringLiteral("version"));
    Str(v, QStringLiteral("2"));
    Str(v, QStringLiteral("address"));
    Str(v, QStringLiteral("1"));
    return v;
}

} // namespace bytes_bloco
