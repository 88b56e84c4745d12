#pragma once

// The head of the UDP transports' configuration records and blocks: what binds the local end of the
// link and how long each wait lasts. Each package gives its own defaults and says where its block
// holds the interface text.

#include "BlocoConfig.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct ConfiguracaoUdp {
    std::uint32_t TimeoutMs; // each wait
    std::uint16_t PortaLocal;
    std::string Interface; // UTF-8; empty binds every interface
};

// A UDP transport's block of `tamanho` bytes, cleared before it is written: time-out (u32) at 0,
// local port (u16) at 4, the interface text at offsetTexto (read to at most unidadesLidas units,
// written cut to unidadesGravadas), then the package's own fields.
template <class C, std::size_t N = 0>
constexpr bloco_config::Bloco<C, N + 3> BlocoUdp(std::size_t tamanho, std::size_t offsetTexto,
                                                 std::size_t unidadesLidas, std::size_t unidadesGravadas,
                                                 const std::array<bloco_config::Campo<C>, N>& proprios = {}) {
    bloco_config::Bloco<C, N + 3> b{tamanho,
                                    bloco_config::Enchimento::Zerado,
                                    {{0, &C::TimeoutMs},
                                     {4, &C::PortaLocal},
                                     {offsetTexto, &C::Interface, unidadesLidas, unidadesGravadas}}};
    for (std::size_t i = 0; i < N; ++i)
        b.Campos[3 + i] = proprios[i];
    return b;
}
