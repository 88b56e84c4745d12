/*
 * Builds the C entry points through which a host creates, describes, configures and destroys one
 * interface package's transport. A package expands KY_EXPORTS_INTERFACE with its namespace, class
 * and two strings, and gets functions with fixed, unmangled names. An object made by
 * _CreateInterface goes back through _DestroyInterface, which deletes it, while the configuration
 * block comes from the C heap and is released with free(); the two must not be mixed. Where an
 * entry point returns an object or a block, null is the only sign of failure.
 */
#pragma once

// Shared pieces of the C exports of the Modbus interface packages.

#include "KyInterfaceExports.h"

#include <cstdlib>
#include <cstring>

// C linkage keeps the names unmangled, so they can be looked up by plain text at run time. The
// visibility attribute keeps them exported even when the package is built with hidden symbols by
// default.
#define KY_EXPORTA extern "C" __attribute__((visibility("default")))

namespace modbus {

// A zero-filled block from the C heap, as the host releases it with free().
inline std::uint8_t* NovoBloco(int tamanho, int* saida) {
    // Zero filling means that a byte EscreverBloco leaves alone reads as 0 instead of old heap
    // contents. A negative tamanho converts to a huge size_t, which calloc refuses with null.
    auto* b = static_cast<std::uint8_t*>(std::calloc(1, static_cast<std::size_t>(tamanho)));
    // The size is reported only with a block: on failure *saida keeps what the caller had there,
    // so the pointer is what to test. saida itself may be null.
    if (b != nullptr && saida != nullptr) *saida = tamanho;
    return b;
}

} // namespace modbus

// The exports every interface package defines alike: creation and destruction of its transport,
// its version and description, and its default configuration block (namespace `ns` holds
// `kTamanhoBloco`, `Configuracao` and `EscreverBloco`). Nothing leaves them as an exception.
#define KY_EXPORTS_INTERFACE(ns, Classe, versao, descricao)                                                 \
    KY_EXPORTA KyInterface* _CreateInterface() {                                                            \
        try {                                                                                               \
            return new ns::Classe();                                                                        \
        } catch (...) {                                                                                     \
            return nullptr;                                                                                 \
        }                                                                                                   \
    }                                                                                                       \
    KY_EXPORTA void _DestroyInterface(KyInterface* transporte) {                                            \
        try {                                                                                               \
            delete transporte;                                                                              \
        } catch (...) {                                                                                     \
        }                                                                                                   \
    }                                                                                                       \
    KY_EXPORTA const char* _GetInterfaceVersion() { return versao; }                                        \
    KY_EXPORTA const char* _GetInterfaceDescription() { return descricao; }                                 \
    KY_EXPORTA void* _GetDefaultConfigs(int* tamanho) {                                                     \
        try {                                                                                               \
            std::uint8_t* b = modbus::NovoBloco(ns::kTamanhoBloco, tamanho);                                \
            if (b != nullptr)                                                                               \
                ns::EscreverBloco(ns::Configuracao{}, b);                                                   \
            return b;                                                                                       \
        } catch (...) {                                                                                     \
            return nullptr;                                                                                 \
        }                                                                                                   \
    }
