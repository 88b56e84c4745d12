#pragma once

#include "DiretivaReferenciasObj.h"

class LabelObj : public DiretivaReferenciasObj {
public:
    LabelObj(std::string nome, bool importado, bool definido)
        : DiretivaReferenciasObj(std::move(nome), importado, 0), definido(definido ? 1 : 0) {}

    std::uint8_t definido = 0; // defined by a label statement or imported
    std::int32_t linha = -1;   // where an undefined label is reported; -1 none
};
