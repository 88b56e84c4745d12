/*
 * Writes the tag header with code 17 and the address of a parameter block holding the minimum,
 * then the maximum, as whole numbers.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"

namespace sms {

// Receives a whole number within a minimum and a maximum.
class KyBloco_RecvINT : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        qint64 minimo = 0, maximo = 0;
        // Both texts are parsed before the first write: a bad MAX must not leave a header without
        // its parameters.
        if (!kit::EmissorTabela::LerInteiro(minimo_, minimo))
            return Invalido(saida, "MIN", minimo_);
        if (!kit::EmissorTabela::LerInteiro(maximo_, maximo))
            return Invalido(saida, "MAX", maximo_);
        CabecalhoTag(saida, 17);
        AbrirParametros(saida);
        kit::EmissorTabela parametros(saida.params);
        parametros.Dd(minimo);
        parametros.Dd(maximo);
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
