#include "Crc16Arc.h"

#include "Crc16.h"
#include "FluxoBytes.h"

namespace equip {

std::uint16_t Crc16Arc(const std::uint8_t* dados, std::size_t tamanho) {
    return crc16::Arc(dados, tamanho);
}

std::uint16_t CrcDoBloco(const std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc) {
    // The bytes before the CRC, two zeros in its place (as far as the block reaches), the rest.
    static constexpr std::uint8_t kZeros[2] = {0, 0};
    const std::size_t antes = posCrc < tamanho ? posCrc : tamanho;
    const std::size_t zeros = tamanho - antes < 2 ? tamanho - antes : 2;
    std::uint16_t crc = crc16::Arc(bloco, antes);
    crc = crc16::Atualizar(crc, kZeros, zeros);
    return crc16::Atualizar(crc, bloco + antes + zeros, tamanho - antes - zeros);
}

void GravarCrc(std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc) {
    fluxo::GravarU16LE(bloco + posCrc, CrcDoBloco(bloco, tamanho, posCrc));
}

bool CrcConfere(const std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc) {
    return fluxo::LerU16LE(bloco + posCrc) == CrcDoBloco(bloco, tamanho, posCrc);
}

} // namespace equip
