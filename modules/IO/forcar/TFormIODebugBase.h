#pragma once

// What the force dialogs share: the debug object, the forced flag found when the dialog opened,
// the buttons "Cancelar", "AUTO" and "FORÇAR" and what they do.

#include <QDialog>
#include <QString>

#include "Forcamento.h"
#include "TextosIO.h"

class QPushButton;

namespace io {

class TFormIODebugBase : public QDialog {
public:
    TFormIODebugBase(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, int offsetForcado,
                     const QString& titulo, IdTexto erroForcar, IdTexto erroAuto);

protected:
    // Puts the value controls above the buttons; called once by each dialog's constructor.
    void Montar(QWidget* valores);
    // The value writes of FORÇAR, after the forced flag, in order.
    virtual std::vector<Escrita> EscritasValores() = 0;

    LeituraEscritaModuloDebugGenerica* debug_;

private:
    void Forcar();
    void Auto();

    int offsetForcado_;
    bool forcadoAntes_;
    IdTexto erroForcar_;
    IdTexto erroAuto_;
    QPushButton* btnAuto_ = nullptr;
};

} // namespace io
