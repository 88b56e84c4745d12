/*
 * Writes the tag header with code 2 and the address of a parameter block holding one byte, the
 * number of decimals.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"
#include "ModuloSMS.h"

namespace sms {

// Sends a real number with a number of decimals.
class KyBloco_SendFLOAT : public KyBloco_Base {
public:
    bool GerarEntrada(SaidaTabela& saida) override {
        qint64 n = 0;
        if (!kit::EmissorTabela::LerInteiro(decimais_, n))
            return Invalido(saida, "DECIMALS", decimais_);
        // Checked before any output: 9 passes, while 10 or -1 is reported with the range and adds
        // no entry.
        if (n < 0 || n > kDecimaisMaximo)
            return ForaDaFaixa(saida, "DECIMALS", decimais_, 0, kDecimaisMaximo);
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
