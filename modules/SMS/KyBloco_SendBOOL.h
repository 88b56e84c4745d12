/*
 * Writes the tag header with code 0 and the address of a parameter block that itself holds two
 * text addresses.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"

namespace sms {

// Sends a bit as one of two texts.
class KyBloco_SendBOOL : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        CabecalhoTag(saida, 0);
        AbrirParametros(saida);
        // The addresses go to the parameter list under the label just opened, the true text first;
        // the texts themselves go to the string list.
        AddString(saida, saida.params, textoTrue_);
        AddString(saida, saida.params, textoFalse_);
        return true;
    }

protected:
    void LerProprios() override {
        textoTrue_ = Valor("TRUE_TEXT");
        textoFalse_ = Valor("FALSE_TEXT");
    }

private:
    QString textoTrue_;
    QString textoFalse_;
};

} // namespace sms
