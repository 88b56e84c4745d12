/*
 * Compares the CRC-16 functions with published check values and with a plain bit-by-bit reference.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Crc16.h"

namespace {

// Reflected form: the low bit leaves first, and 0xA001 is applied when it was 1.
std::uint16_t BitABit(std::uint16_t crc, const std::vector<std::uint8_t>& d) {
    for (std::uint8_t byte : d) {
        crc ^= byte;
        for (int b = 0; b < 8; ++b)
            crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001)
                            : static_cast<std::uint16_t>(crc >> 1);
    }
    return crc;
}

TEST(Crc16, CheckValuesOfTheCatalogue) {
    const auto* s = reinterpret_cast<const std::uint8_t*>("123456789");
    EXPECT_EQ(crc16::Modbus(s, 9), 0x4B37);
    EXPECT_EQ(crc16::Arc(s, 9), 0xBB3D);
    EXPECT_EQ(crc16::Arc(nullptr, 0), 0);
}

TEST(Crc16, EightBytesPerStepEqualsBitByBitAtEveryLengthAndInPieces) {
    std::vector<std::uint8_t> d;
    for (int n = 0; n < 40; ++n) {
        EXPECT_EQ(crc16::Modbus(d.data(), d.size()), BitABit(0xFFFF, d)) << n;
        EXPECT_EQ(crc16::Arc(d.data(), d.size()), BitABit(0, d)) << n;
        // A third of the data goes first and its CRC seeds the rest: at 39 bytes, 13 and then 26.
        const std::size_t meio = d.size() / 3;
        EXPECT_EQ(crc16::Atualizar(crc16::Modbus(d.data(), meio), d.data() + meio, d.size() - meio),
                  BitABit(0xFFFF, d))
            << n;
        // The cast keeps the low byte: n = 7 gives 270, stored as 14.
        d.push_back(static_cast<std::uint8_t>(n * 37 + 11));
    }
}

} // namespace
