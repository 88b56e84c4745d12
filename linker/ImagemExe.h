#pragma once

// Checksums of the executable image.

#include <array>
#include <cstddef>
#include <cstdint>

namespace kylinker {

// CRC-16/MODBUS: reflected polynomial A001, initial FFFF, no final XOR. `crc` carries on a CRC
// of the bytes before these.
std::uint16_t Crc16Modbus(const std::uint8_t* dados, std::size_t tamanho, std::uint16_t crc = 0xFFFF);

// MD5 (RFC 1321) through OpenSSL; false when the library fails.
bool Md5(const std::uint8_t* dados, std::size_t tamanho, std::array<std::uint8_t, 16>& resumo);

} // namespace kylinker
