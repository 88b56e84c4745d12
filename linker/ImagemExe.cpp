/*
 * Thin checksum helpers over other implementations: the CRC goes to crc16, the MD5 to OpenSSL's
 * EVP digest interface.
 */
#include "ImagemExe.h"

#include <memory>

#include "Crc16.h"

#include <openssl/evp.h>

namespace kylinker {

std::uint16_t Crc16Modbus(const std::uint8_t* dados, std::size_t tamanho, std::uint16_t crc) {
    return crc16::Atualizar(crc, dados, tamanho);
}

bool Md5(const std::uint8_t* dados, std::size_t tamanho, std::array<std::uint8_t, 16>& resumo) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned int n = 0;
    // The chain stops at the first step that fails, so a null context never reaches OpenSSL.
    return ctx && EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) == 1 &&
           EVP_DigestUpdate(ctx.get(), dados, tamanho) == 1 &&
           EVP_DigestFinal_ex(ctx.get(), resumo.data(), &n) == 1 && n == resumo.size();
}

} // namespace kylinker
