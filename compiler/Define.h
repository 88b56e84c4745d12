#pragma once

#include <cstdint>
#include <string>

#include "TipoVar.h"

// A `.define`: tvS32 with a signed value, or tvFloat with the bits of a single-precision number.
struct Define {
    std::string nome;
    TipoVar tipo = tvS32;
    std::int32_t valor = 0;
};
