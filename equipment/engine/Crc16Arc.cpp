#include "Crc16Arc.h"

#include <array>

#include "FluxoBytes.h"

namespace equip {

namespace {

struct Tabelas {
    std::array<std::uint8_t, 256> lo{};
    std::array<std::uint8_t, 256> hi{};
};

constexpr Tabelas GerarTabelas() {
    Tabelas t;
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1;
        t.lo[i] = static_cast<std::uint8_t>(crc);
        t.hi[i] = static_cast<std::uint8_t>(crc >> 8);
    }
    return t;
}

constexpr Tabelas kTabelas = GerarTabelas();

struct Crc {
    std::uint8_t lo = 0;
    std::uint8_t hi = 0;

    void Passo(std::uint8_t b) {
        const std::uint8_t i = lo ^ b;
        lo = kTabelas.lo[i] ^ hi;
        hi = kTabelas.hi[i];
    }
    std::uint16_t Valor() const { return static_cast<std::uint16_t>(lo | (hi << 8)); }
};

} // namespace

std::uint16_t Crc16Arc(const std::uint8_t* dados, std::size_t tamanho) {
    Crc c;
    for (std::size_t i = 0; i < tamanho; ++i)
        c.Passo(dados[i]);
    return c.Valor();
}

std::uint16_t CrcDoBloco(const std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc) {
    Crc c;
    for (std::size_t i = 0; i < tamanho; ++i)
        c.Passo(i == posCrc || i == posCrc + 1 ? 0 : bloco[i]);
    return c.Valor();
}

void GravarCrc(std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc) {
    fluxo::GravarU16LE(bloco + posCrc, CrcDoBloco(bloco, tamanho, posCrc));
}

bool CrcConfere(const std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc) {
    return fluxo::LerU16LE(bloco + posCrc) == CrcDoBloco(bloco, tamanho, posCrc);
}

} // namespace equip
