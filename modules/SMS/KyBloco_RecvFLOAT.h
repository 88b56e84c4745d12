/*
 * Writes the tag header with code 18 and the address of a parameter block holding the minimum,
 * then the maximum.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"

namespace sms {

// Receives a real number within a minimum and a maximum.
class KyBloco_RecvFLOAT : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        QString minimo, maximo;
        // Both limits are converted before anything is written, so a refused block leaves no half
        // entry in the lists.
        if (!kit::EmissorTabela::FormaDecimal(minimo_, minimo))
            return Invalido(saida, "MIN", minimo_);
        if (!kit::EmissorTabela::FormaDecimal(maximo_, maximo))
            return Invalido(saida, "MAX", maximo_);
        CabecalhoTag(saida, 18);
        AbrirParametros(saida);
        // Opened on the parameter list, just after AbrirParametros has put the label there.
        kit::EmissorTabela parametros(saida.params);
        (void)parametros.Df(minimo);
        (void)parametros.Df(maximo);
        return true;
    }

protected:
    void LerProprios() override {
        minimo_ = Valor("MIN");
        maximo_ = Valor("MAX");
    }

private:
    QString minimo_;
    QString maximo_;
};

} // namespace sms
