#pragma once

#include <cstdint>
#include <string>

// A named symbol of a source: variable, label or attribute.
class DiretivaObj {
public:
    DiretivaObj(std::string nome, bool importado, std::uint32_t valor)
        : nome(std::move(nome)), importado(importado ? 1 : 0), valor(valor) {}

    std::string nome; // lower case when it comes from the assembler
    std::uint8_t exportado = 0;
    std::uint8_t importado = 0;
    std::uint32_t valor = 0; // address, attribute offset, or position of an attribute use
};
