/*
 * Writes the tag header with code 1 and a zero in the place of a parameter address.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"

namespace sms {

// Sends a whole number.
class KyBloco_SendINT : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        CabecalhoTag(saida, 1);
        kit::EmissorTabela(saida.codigo).Dd(0);
        return true;
    }
};

} // namespace sms
