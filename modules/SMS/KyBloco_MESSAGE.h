/*
 * Reads a message block and writes its entry as three addresses: variable, recipient, text. Its
 * Ler replaces the base's entirely, so no tag is read and LerProprios is not called.
 */
#pragma once

#include "EmissorTabela.h"
#include "KyBloco_Base.h"
#include "ModuloSMS.h"

namespace sms {

// A text message and its recipient.
class KyBloco_MESSAGE : public KyBloco_Base {
public:
    bool Ler(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo&) override {
        // Must precede the Valor calls below, which read through it.
        bloco_ = &bloco;
        const QString var = sms::Valor(bloco, QStringLiteral("var"), true);
        if (!var.isEmpty())
            bloco.GetNomeVar(var, nomeVM_);
        destinatario_ = Valor("DEST");
        mensagem_ = Valor("MENSAGEM");
        return true;
    }
    bool GerarEntrada(SaidaTabela& saida) override {
        kit::EmissorTabela(saida.codigo).Endereco(nomeVM_);
        AddString(saida, saida.codigo, destinatario_);
        AddString(saida, saida.codigo, mensagem_);
        return true;
    }

private:
    QString destinatario_;
    QString mensagem_;
};

} // namespace sms
