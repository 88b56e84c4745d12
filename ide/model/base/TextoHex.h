#pragma once

#include <cstdint>
#include <vector>

#include <QString>

// Binary contents inside XML files: two upper-case hex digits per byte, in byte order.
QString HexDeBytes(const std::vector<std::uint8_t>& bytes);

// Reads a hex text of exactly `tamanho` bytes; false (and `bytes` untouched) when the text is not
// exactly 2 * tamanho hex digits.
bool BytesDeHex(const QString& hex, std::size_t tamanho, std::vector<std::uint8_t>& bytes);
