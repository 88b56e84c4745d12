#pragma once

// CRC-16/ARC (polynomial 0x8005 reflected, initial value 0, no final XOR) of the configuration
// block, over the shared CRC-16 of sdk/Crc16.h.

#include <cstddef>
#include <cstdint>

namespace equip {

std::uint16_t Crc16Arc(const std::uint8_t* dados, std::size_t tamanho);

// The CRC of a block with its two CRC bytes counted as zero. The block is only read: the old block
// of a version change may sit in read-only memory.
std::uint16_t CrcDoBloco(const std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc);

// Stores the block's CRC at posCrc, low byte first.
void GravarCrc(std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc);

// True when the two bytes at posCrc hold the block's CRC.
bool CrcConfere(const std::uint8_t* bloco, std::size_t tamanho, std::size_t posCrc);

} // namespace equip
