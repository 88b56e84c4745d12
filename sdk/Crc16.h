#pragma once

// CRC-16 over the reflected polynomial 0x8005 (0xA001), no final XOR. The two variants the system
// uses differ only in the initial value: CRC-16/MODBUS (0xFFFF: Modbus frames, the executable
// image) and CRC-16/ARC (0: the configuration block). Table-driven, eight bytes per step.

#include <array>
#include <cstddef>
#include <cstdint>

namespace crc16 {

namespace detalhe {

// t[k][b] is the CRC of byte b followed by k zero bytes.
struct Tabela {
    std::array<std::array<std::uint16_t, 256>, 8> t{};
    constexpr Tabela() {
        for (unsigned i = 0; i < 256; ++i) {
            unsigned c = i;
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? (c >> 1) ^ 0xA001 : c >> 1;
            t[0][i] = static_cast<std::uint16_t>(c);
        }
        for (unsigned i = 0; i < 256; ++i)
            for (int k = 1; k < 8; ++k)
                t[k][i] = static_cast<std::uint16_t>((t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF]);
    }
};

inline constexpr Tabela kTabela;

} // namespace detalhe

// Carries `crc` on over the bytes, so a CRC can be computed in pieces.
inline std::uint16_t Atualizar(std::uint16_t crc, const std::uint8_t* dados, std::size_t tamanho) {
    const auto& t = detalhe::kTabela.t;
    for (; tamanho >= 8; tamanho -= 8, dados += 8) {
        const unsigned a = (crc ^ dados[0]) & 0xFF, b = ((crc >> 8) ^ dados[1]) & 0xFF;
        crc = static_cast<std::uint16_t>(t[7][a] ^ t[6][b] ^ t[5][dados[2]] ^ t[4][dados[3]] ^
                                         t[3][dados[4]] ^ t[2][dados[5]] ^ t[1][dados[6]] ^ t[0][dados[7]]);
    }
    for (; tamanho > 0; --tamanho, ++dados)
        crc = static_cast<std::uint16_t>((crc >> 8) ^ t[0][(crc ^ *dados) & 0xFF]);
    return crc;
}

inline std::uint16_t Modbus(const std::uint8_t* dados, std::size_t tamanho) {
    return Atualizar(0xFFFF, dados, tamanho);
}

inline std::uint16_t Arc(const std::uint8_t* dados, std::size_t tamanho) {
    return Atualizar(0, dados, tamanho);
}

} // namespace crc16
