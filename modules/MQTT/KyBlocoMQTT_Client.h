/*
 * Holds the settings of the broker connection between the read done in the constructor and the
 * generation of its table entry.
 */
#pragma once

#include "KyBlocoMQTT_Base.h"

namespace mqtt {

// The broker connection: one per program.
class KyBlocoMQTT_Client : public KyBlocoMQTT_Base {
public:
    KyBlocoMQTT_Client(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);
    void GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) override;
    QString GetTipo() const override { return QStringLiteral("client"); }

private:
    bool Ler();

    // Starting values matter little for a good block, since a complete read replaces them all; a
    // faulty block may keep some.
    qint64 versao_ = 0, protocolo_ = 5, porta_ = 0, transporte_ = 0, autenticacao_ = 0;
    QString servidor_, clientId_, usuario_, senha_, willTopic_, willMessage_;
    qint64 willDelay_ = 0, willExpiry_ = 0, willQos_ = 0;
    bool willRetain_ = false;
};

} // namespace mqtt
