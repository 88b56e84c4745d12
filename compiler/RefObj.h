#pragma once

#include <cstdint>

// One address field of the program memory that the linker fills in.
struct RefObj {
    std::uint32_t posicao = 0; // first byte of the field
    std::uint8_t largura = 0;  // 2 for instruction operands, 4 for data statements
    std::uint8_t fixo = 0;     // 1: keeps its width; 0: the linker may shorten it
    std::uint8_t modo = 0;     // 0 variable address + addend, 1 label relative, 2 label absolute
    std::uint8_t reservado = 0;
    std::uint32_t adicional = 0;
};

enum ModoReferencia : std::uint8_t {
    mrEnderecoVar = 0,
    mrLabelRelativo = 1,
    mrLabelAbsoluto = 2,
};
