/*
 * Turns bytes into hex text and back, one digit per four bits; reading takes letters in either
 * case.
 */
#include "TextoHex.h"

namespace {

int ValorHex(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    return -1;
}

} // namespace

QString HexDeBytes(const std::vector<std::uint8_t>& bytes) {
    static const char digitos[] = "0123456789ABCDEF";
    QString r;
    r.reserve(static_cast<qsizetype>(bytes.size() * 2));
    for (std::uint8_t b : bytes) {
        r += QChar(digitos[b >> 4]);
        r += QChar(digitos[b & 15]);
    }
    return r;
}

bool BytesDeHex(const QString& hex, std::size_t tamanho, std::vector<std::uint8_t>& bytes) {
    // Checking the length first keeps both digit indexes in the loop within the text.
    if (static_cast<std::size_t>(hex.size()) != tamanho * 2) return false;
    std::vector<std::uint8_t> r(tamanho);
    for (std::size_t i = 0; i < tamanho; ++i) {
        const int a = ValorHex(hex[static_cast<qsizetype>(2 * i)]);
        const int b = ValorHex(hex[static_cast<qsizetype>(2 * i + 1)]);
        if (a < 0 || b < 0) return false;
        // "AB" gives 10 * 16 + 11 = 171.
        r[i] = static_cast<std::uint8_t>(a * 16 + b);
    }
    // Handed over only after the last digit passed, so a bad one midway leaves the caller's bytes
    // alone.
    bytes = std::move(r);
    return true;
}
