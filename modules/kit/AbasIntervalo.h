#pragma once

// The "Leitura" and "Escrita" tabs of a field-bus client's request page: the read interval, and
// the write interval with what triggers a write between two (a change of the value by a delta for
// a number, any change for a bit when enabled), in units of 100 ms. Only the tab of the request's
// type is shown; both tabs show for a type that is neither.

#include <QString>
#include <QStringList>

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QLabel;
class QSpinBox;
class QTabWidget;
class QWidget;

namespace kit {

class CampoReal;

class AbasIntervalo {
public:
    struct Regras {
        // The block parameter of the interval of a read and of a write (the same one may serve both).
        QString parametroLeitura;
        QString parametroEscrita;
        // Whether a bit write without "HAB_CHANGE" triggers on a change.
        bool disparoSemParametro = false;
    };

    // Adds both tabs to `abas`, after those it has.
    AbasIntervalo(QTabWidget* abas, Regras regras);

    // Shows the tab of `tipo` ("read" or "write") and loads the block's values into it.
    void Carregar(LeituraEscritaModuloGenerica& bloco, const QString& tipo, const QString& subtipo);
    // The block parameters Aplicar writes for that type and subtype.
    QStringList Parametros(const QString& tipo, const QString& subtipo) const;
    void Aplicar(LeituraEscritaModuloGenerica& bloco, const QString& tipo, const QString& subtipo) const;

    QWidget* tabLeitura;
    QWidget* tabEscrita;
    QSpinBox* editReadInterval;
    QSpinBox* editWriteInterval;
    QLabel* labelDisparoVariacao;
    CampoReal* editDelta;
    QCheckBox* checkHabTriggerVariacao;

private:
    QTabWidget* abas_;
    Regras regras_;
};

} // namespace kit
