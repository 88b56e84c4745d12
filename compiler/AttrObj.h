#pragma once

#include "DiretivaObj.h"
#include "TipoVar.h"

// An attribute declaration (value = offset) or one use of it by an instruction
// (value = position of the instruction). Type 10 marks a parameter attribute.
class AttrObj : public DiretivaObj {
public:
    AttrObj() : DiretivaObj(std::string(), false, 0) {}
    AttrObj(std::string nome, std::uint32_t valor, std::uint8_t tipo)
        : DiretivaObj(std::move(nome), false, valor), tipo(tipo) {}

    std::uint8_t tipo = tvInvalido;
};
