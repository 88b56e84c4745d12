#pragma once

// The configuration record of one model: every setting in native form, the common ground
// between all versions of the model's block. Built with the model's defaults; readers fill it
// from a block, writers write it into one. A model's own record class derives from it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SenhasPadrao.h"
#include "TabelaModelo.h"

namespace equip {

class Registro {
public:
    Registro(const Modelo& modelo, const SenhasPadrao& senhas);

    const Modelo& Tabela() const { return *modelo_; }

    // Index of a setting in the model's table; throws std::out_of_range for an unknown name.
    std::size_t Indice(std::string_view campo) const;

    std::uint32_t Num(std::string_view campo, std::size_t elemento = 0) const;
    float Real(std::string_view campo, std::size_t elemento = 0) const;
    const std::string& Texto(std::string_view campo) const;

    void DefinirNum(std::string_view campo, std::size_t elemento, std::uint32_t valor);
    void DefinirReal(std::string_view campo, std::size_t elemento, float valor);
    void DefinirTexto(std::string_view campo, std::string texto);

    // By index, for the engine. A Real keeps its bit pattern, so every float survives a read.
    std::uint32_t& Bruto(std::size_t campo, std::size_t elemento);
    std::string& TextoBruto(std::size_t campo);
    std::uint32_t Bruto(std::size_t campo, std::size_t elemento) const;
    const std::string& TextoBruto(std::size_t campo) const;

    // Version of the last block read into the record; unset until a read succeeds.
    std::optional<std::uint32_t> versao;

    bool operator==(const Registro& o) const { return modelo_ == o.modelo_ && valores_ == o.valores_; }

private:
    struct Valor {
        std::vector<std::uint32_t> num;
        std::string texto;
        bool operator==(const Valor&) const = default;
    };

    const Valor& Checado(std::string_view campo, std::size_t elemento, TipoCampo tipo) const;

    const Modelo* modelo_;
    std::vector<Valor> valores_;
};

} // namespace equip
