/*
 * Supplies the C exports that interface packages share. A package expands KY_EXPORTS_INTERFACE
 * with its namespace, transport class, version and description, and gets the functions that
 * create, destroy and describe its transport and hand out its starting configuration. For that
 * configuration, NovoBloco allocates the memory and the package's own EscreverBloco writes a
 * default-constructed Configuracao into it. The macro defines neither the dialog exports nor
 * _FormatAddress; TextoNumero can serve as the body of the latter. A null from the creation or
 * configuration export means failure, so the host has to test for it.
 */
#pragma once

// The exports every interface package defines alike, on the contract of sdk/ContratoInterface.h.

#include <ContratoInterface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace exporta_interface {

// A zero-filled block from the C heap, as the host releases it with free().
inline std::uint8_t* NovoBloco(int tamanho, int* saida) {
    // The zero fill matters to the content too: a block described with Enchimento::Mantido writes
    // its fields alone, so the bytes between them keep what calloc put there and the defaults come
    // out the same on each call.
    auto* b = static_cast<std::uint8_t*>(std::calloc(1, static_cast<std::size_t>(tamanho)));
    // The size is reported only when there is a block to go with it: after a failed allocation
    // *saida keeps the caller's value. A null saida is accepted.
    if (b != nullptr && saida != nullptr)
        *saida = tamanho;
    return b;
}

// _FormatAddress of a package whose controller address is a plain number.
inline const char* TextoNumero(unsigned endereco) {
    // Twelve bytes hold the longest 32-bit case: 4294967295 takes ten digits and a closing zero,
    // eleven in all. Being static, the buffer outlives the call, which is what allows a bare
    // pointer to be returned.
    static char texto[12];
    std::snprintf(texto, sizeof texto, "%u", endereco);
    return texto;
}

} // namespace exporta_interface

// Creation and destruction of the package's transport, its version and description, and its
// default configuration block (namespace `ns` holds `kTamanhoBloco`, `Configuracao` and
// `EscreverBloco`). Nothing leaves them as an exception.
#define KY_EXPORTS_INTERFACE(ns, Classe, versao, descricao)                                                  \
    DRAVIK_EXPORTA KyInterface* _CreateInterface() {                                                         \
        try {                                                                                                \
            return new ns::Classe();                                                                         \
        } catch (...) {                                                                                      \
            return nullptr;                                                                                  \
        }                                                                                                    \
    }                                                                                                        \
    DRAVIK_EXPORTA void _DestroyInterface(KyInterface* transporte) {                                         \
        try {                                                                                                \
            delete transporte;                                                                               \
        } catch (...) {                                                                                      \
        }                                                                                                    \
    }                                                                                                        \
    DRAVIK_EXPORTA const char* _GetInterfaceVersion() {                                                      \
        return versao;                                                                                       \
    }                                                                                                        \
    DRAVIK_EXPORTA const char* _GetInterfaceDescription() {                                                  \
        return descricao;                                                                                    \
    }                                                                                                        \
    DRAVIK_EXPORTA void* _GetDefaultConfigs(int* tamanho) {                                                  \
        try {                                                                                                \
            std::uint8_t* b = exporta_interface::NovoBloco(ns::kTamanhoBloco, tamanho);                      \
            if (b != nullptr)                                                                                \
                ns::EscreverBloco(ns::Configuracao{}, b);                                                    \
            return b;                                                                                        \
        } catch (...) {                                                                                      \
            return nullptr;                                                                                  \
        }                                                                                                    \
    }
