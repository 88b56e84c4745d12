#pragma once

#include <QString>

#include <cstdint>

// What a link needs of the block variable it is bound to. The block definition's variable class
// implements it; the shapes never own one.
class VarLink {
public:
    virtual ~VarLink() = default;
    virtual QString NomeVarLink() const = 0;
    // TipoVar code.
    virtual std::uint8_t TipoVarLink() const = 0;
    // Kind: 0 input, 1 internal variable, 2 parameter, 3 configuration, 4 accumulator.
    virtual std::uint8_t TipoVarBlocoLink() const = 0;
};
