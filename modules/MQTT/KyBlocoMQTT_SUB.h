#pragma once

#include "KyBlocoMQTT_Base.h"

namespace mqtt {

// Subscribes to a topic and receives its values into a variable.
class KyBlocoMQTT_SUB : public KyBlocoMQTT_Base {
public:
    KyBlocoMQTT_SUB(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);
    void GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) override;
    QString GetTipo() const override { return QStringLiteral("sub"); }

private:
    bool Ler();

    qint64 versao_ = 0, maxQos_ = 0, retainHandling_ = 0;
    QString topico_, formato_;
};

} // namespace mqtt
