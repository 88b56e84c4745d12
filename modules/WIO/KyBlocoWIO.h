#pragma once

#include <QString>
#include <QtGlobal>

#include "ContratoModulo.h"
#include "ModuloWIO.h"

namespace wio {

// One point as read for the build. Stays faulty from creation until every value is read; the
// first fault is one error line on the point's block.
class KyBlocoWIO {
public:
    KyBlocoWIO(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros);

    void Erro(const QString& texto);

    bool faulty = true;
    const TipoPonto* tipo = nullptr;
    quint32 id = 0;
    QString variavel;
    QString tag;
    LeituraEscritaModuloGenerica* bloco;
    int versao = 0;
    int modo = 0;
    int decimais = 0;
    float floatMin = 0;
    float floatMax = 0;
    qint32 intMin = 0;
    qint32 intMax = 0;
    QString textoOn;
    QString textoOff;
    int numeroString = 1;

private:
    bool Ler();
    bool LerTexto(const QString& nome, QString& valor);
    bool LerInteiro(const QString& nome, qint64 minimo, qint64 maximo, qint64& valor);
    bool LerFloat(const QString& nome, float& valor);

    ListaErrosModulo& erros_;
};

} // namespace wio
