#pragma once

// The touch room display block read for the build: its parameters checked and converted, the VM
// names of the pins the table points at, and the table itself.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "ModuloZEBT.h"

namespace zebt {

struct ZEBT_VARINFO {
    bool enabled = false;
    QString name, unit, nomeVM;
    std::uint8_t dec = 0, sp = 0, icon = 0;
};

struct ZEBT_SPINFO {
    bool enabled = false;
    QString name, unit, nomeVM;
    float min = 0, max = 0, incr = 0;
    std::uint8_t dec = 0, icon = 0;
};

struct ZEBT_SCHINFO {
    bool enabled = false;
    QString name;
    std::uint8_t type = 0;
    std::uint32_t reg = 0;
};

struct ZEBT_ALMINFO {
    QString text;
    std::uint8_t number = 0, sev = 0;
};

class KyBlocoZEBT {
public:
    // Reads the block in the table's order; at the first missing or malformed parameter, or a pin
    // the table needs and the block lacks, adds one error line about the block and stops.
    KyBlocoZEBT(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros);

    bool Erro() const { return erro_; }
    // Replaces `codigo` with the table source.
    void GerarTabela(QStringList& codigo);

private:
    bool Ler();
    bool Falha(const QString& texto);
    bool Texto(const QString& nome, QString& valor);
    bool Flag(const QString& nome, bool& valor);
    bool Inteiro(const QString& nome, std::int32_t& valor, qint64 minimo = INT32_MIN,
                 qint64 maximo = INT32_MAX);
    bool Byte(const QString& nome, std::uint8_t& valor);
    bool Numero(const QString& nome, std::uint32_t& valor);
    bool Float(const QString& nome, float& valor);
    bool Pino(const QString& nome, QString& nomeVM);
    QString Referencia(const QString& texto);

    bool erro_ = true;
    BlocoProjetoExe* blocoInstancia_;
    ListaErrosModulo& erros_;
    QStringList strings_;
    LeituraEscritaModuloGenerica& bloco_;
    ZEBT_VARINFO vars_[kVariaveis];
    int numVars_ = 0;
    ZEBT_SPINFO sps_[kSetpoints];
    int numSps_ = 0;
    ZEBT_SCHINFO schs_[kProgHorarias];
    int numSchs_ = 0;
    ZEBT_ALMINFO alms_[kAlarmes];
    QString nomeAlarmes_, nomeClima_;
    QString climaTexto_[kModosClima];
    std::int32_t climaIcone_[kModosClima] = {};
    QString nomeEstado_;
    QString estado_[kEstados];
    QString nomeCtrl_;
    std::int32_t ctrlIcone_[kCtrls] = {};
    std::uint8_t tipoModo_ = 0, tipoVentilador_ = 0;
    QString nomeOperMode_, nomeFanSp_, nomeFanSpeed_, nomeVarStatus_;
    // One name per sensor pin, so a missing one never repeats the one before it.
    QString nomeSensor_[6];
};

} // namespace zebt
