#pragma once

#include "KyBlocoMQTT_Base.h"

namespace mqtt {

// Publishes a variable, or a fixed payload text, to a topic.
class KyBlocoMQTT_PUB : public KyBlocoMQTT_Base {
public:
    KyBlocoMQTT_PUB(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);
    void GerarEntrada(QStringList& codigo, QStringList& strings, int& contador) override;
    QString GetTipo() const override { return QStringLiteral("pub"); }

    bool Payload() const { return formato_ == QLatin1String("payload"); }
    const QString& TextoPayload() const { return payload_; }
    void NumerarPayload(int n) { numeroPayload_ = n; }
    int NumeroPayload() const { return numeroPayload_; }

private:
    bool Ler();

    qint64 versao_ = 0, qos_ = 0, expiry_ = 0;
    bool retain_ = false;
    QString topico_, formato_, payload_;
    int numeroPayload_ = 0;
};

// "bool" 0, "int" 1, "float" 2, "payload" 3 (publish only); anything else 0.
int CodigoFormato(const QString& formato, bool publicacao);

} // namespace mqtt
