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

// Bytes a variable of the type takes: 1, 2 or 4 for the scalar types. Arrays take the size they
// are declared with, so 0 here, and so does what is no type (tvInvalido, values read from a file
// beyond the named ones): sums of sizes count them as nothing.
constexpr int TamanhoTipoVar(int tipo) noexcept {
    switch (tipo) {
    case tvBit:
    case tvU8:
    case tvS8:
        return 1;
    case tvS16:
    case tvU16:
        return 2;
    case tvU32:
    case tvS32:
    case tvFloat:
        return 4;
    default:
        return 0;
    }
}
