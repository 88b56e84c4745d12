#pragma once

#include <cstdint>

// Variable type. The numbers are stored in files and images: never renumber.
// Unscoped on purpose: values read from files may lie outside the named ones.
enum TipoVar : std::uint8_t {
    tvBit = 0,
    tvU8 = 1,
    tvS8 = 2,
    tvS16 = 3,
    tvU16 = 4,
    tvU32 = 5,
    tvS32 = 6,
    tvFloat = 7,
    tvArray = 8,
    tvDynArray = 9,
    tvInvalido = 10, // also marks a parameter attribute
};
