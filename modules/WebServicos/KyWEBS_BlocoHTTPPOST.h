#pragma once

#include "KyWEBS_BlocoBase.h"

namespace webs {

// An HTTP POST request: where to, how, with which headers, credentials and payload.
class KyWEBS_BlocoHTTPPOST : public KyWEBS_BlocoBase {
public:
    KyWEBS_BlocoHTTPPOST(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);

    void GerarEntrada(QStringList& codigo, QStringList& strings, QStringList& payloads,
                      ContadoresTabela& contadores) override;
    void GerarImports(QStringList& codigo) override;

private:
    bool Ler();

    QString url_, contentType_, headers_, payload_, nomeVM_;
    qint64 transporte_ = 0, autenticacao_ = 0;
    QStringList parametrosAuth_;
};

} // namespace webs
