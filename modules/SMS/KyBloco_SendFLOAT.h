#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"

namespace sms {

// Sends a real number with a number of decimals.
class KyBloco_SendFLOAT : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        qint64 n = 0;
        if (!kit::EmissorTabela::LerInteiro(decimais_, n) || n < 0 || n > 255)
            return Invalido(saida, "DECIMALS", decimais_);
        CabecalhoTag(saida, 2);
        AbrirParametros(saida);
        kit::EmissorTabela(saida.params).Db(n);
        return true;
    }

protected:
    void LerProprios() override { decimais_ = Valor("DECIMALS"); }

private:
    QString decimais_;
};

} // namespace sms
