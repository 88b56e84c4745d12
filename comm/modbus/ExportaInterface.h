#pragma once

// Shared pieces of the C exports of the Modbus interface packages.

#include "KyInterfaceExports.h"

#include <cstdlib>
#include <cstring>

#define KY_EXPORTA extern "C" __attribute__((visibility("default")))

namespace modbus {

// A zero-filled block from the C heap, as the host releases it with free().
inline std::uint8_t* NovoBloco(int tamanho, int* saida) {
    auto* b = static_cast<std::uint8_t*>(std::calloc(1, static_cast<std::size_t>(tamanho)));
    if (b != nullptr && saida != nullptr) *saida = tamanho;
    return b;
}

} // namespace modbus
