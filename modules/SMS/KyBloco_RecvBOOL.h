/*
 * Writes the tag header with code 16 and a zero where entries with parameters hold their address.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"

namespace sms {

// Receives a bit.
class KyBloco_RecvBOOL : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        CabecalhoTag(saida, 16);
        kit::EmissorTabela(saida.codigo).Dd(0);
        return true;
    }
};

} // namespace sms
