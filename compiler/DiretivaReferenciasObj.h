/*
 * Appends one RefObj per recorded use to a public list, which Objeto checks for emptiness to
 * decide whether link tables are written.
 */
#pragma once

#include <cstddef>
#include <vector>

#include "DiretivaObj.h"
#include "RefObj.h"

// A symbol that collects the references made to it, in the order recorded.
class DiretivaReferenciasObj : public DiretivaObj {
public:
    using DiretivaObj::DiretivaObj;

    void AddReferencia(std::uint32_t posicao, std::uint8_t largura, std::uint8_t fixo, std::uint8_t modo,
                       std::uint8_t reservado, std::uint32_t adicional) {
        referencias.push_back(RefObj{posicao, largura, fixo, modo, reservado, adicional});
    }
    std::size_t GetQuantidadeReferencias() const { return referencias.size(); }
    // Unchecked: i must be below GetQuantidadeReferencias(), and a later AddReferencia may
    // invalidate the result.
    const RefObj& GetReferencia(std::size_t i) const { return referencias[i]; }

    std::vector<RefObj> referencias;
};
