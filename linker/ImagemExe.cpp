#include "ImagemExe.h"

#include <memory>

#include <openssl/evp.h>

namespace kylinker {

namespace {

// Slicing by 8: t[k][b] is the CRC of byte b followed by k zero bytes.
struct TabelaCrc {
    std::array<std::array<std::uint16_t, 256>, 8> t{};
    constexpr TabelaCrc() {
        for (unsigned i = 0; i < 256; ++i) {
            std::uint16_t c = static_cast<std::uint16_t>(i);
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(c >> 1);
            t[0][i] = c;
        }
        for (unsigned i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
};

constexpr TabelaCrc kCrc;

} // namespace

std::uint16_t Crc16Modbus(const std::uint8_t* dados, std::size_t tamanho, std::uint16_t crc) {
    const auto& t = kCrc.t;
    for (; tamanho >= 8; tamanho -= 8, dados += 8) {
        const unsigned a = (crc ^ dados[0]) & 0xFF, b = ((crc >> 8) ^ dados[1]) & 0xFF;
        crc = static_cast<std::uint16_t>(t[7][a] ^ t[6][b] ^ t[5][dados[2]] ^ t[4][dados[3]] ^
                                         t[3][dados[4]] ^ t[2][dados[5]] ^ t[1][dados[6]] ^ t[0][dados[7]]);
    }
    for (; tamanho > 0; --tamanho, ++dados)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ *dados) & 0xFF]);
    return crc;
}

bool Md5(const std::uint8_t* dados, std::size_t tamanho, std::array<std::uint8_t, 16>& resumo) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int n = 0;
    return ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1 &&
           EVP_DigestUpdate(ctx.get(), dados, tamanho) == 1 &&
           EVP_DigestFinal_ex(ctx.get(), resumo.data(), &n) == 1 && n == resumo.size();
}

} // namespace kylinker
