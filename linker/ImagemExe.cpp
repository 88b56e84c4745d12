#include "ImagemExe.h"

#include <memory>

#include <openssl/evp.h>

namespace kylinker {

namespace {

struct TabelaCrc {
    std::array<std::uint16_t, 256> t{};
    constexpr TabelaCrc() {
        for (unsigned i = 0; i < 256; ++i) {
            std::uint16_t c = static_cast<std::uint16_t>(i);
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? static_cast<std::uint16_t>((c >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(c >> 1);
            t[i] = c;
        }
    }
};

constexpr TabelaCrc kTabelaCrc;

} // namespace

std::uint16_t Crc16Modbus(const std::uint8_t* dados, std::size_t tamanho) {
    std::uint16_t crc = 0xFFFF;
    for (std::size_t i = 0; i < tamanho; ++i)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ kTabelaCrc.t[(crc ^ dados[i]) & 0xFF]);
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
