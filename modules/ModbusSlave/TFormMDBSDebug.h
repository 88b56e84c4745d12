#pragma once

// The force/auto dialog of a running register, one of nine by the register's kind: a boolean
// shape (two radio buttons) or a numeric shape (a spin field), each with its value and forced flag
// at the offsets of its description. Forcing writes the value first and the flag last, so the
// controller never holds a forced flag over a value that was not written.

#include <QDialog>

#include "LeituraEscritaModuloDebugGenerica.h"
#include "ModuloMDBS.h"

class QAbstractSpinBox;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace mdbs {

class TFormMDBSDebug : public QDialog {
public:
    TFormMDBSDebug(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, const DialogoDebug& descricao);

    const DialogoDebug& Descricao() const { return descricao_; }

    // The shown value's text as the spin field holds it (for tests), and its setter.
    QRadioButton* radioFalse = nullptr;
    QRadioButton* radioTrue = nullptr;
    QSpinBox* editInteiro = nullptr;
    QDoubleSpinBox* editReal = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAuto = nullptr;
    QPushButton* btnForce = nullptr;

    void FormShow();
    void btnForceClick();
    void btnAutoClick();

private:
    bool Booleano() const { return descricao_.valor == DialogoDebug::Valor::Bool; }
    bool EscreverValor();
    void FalhaEscrita();

    LeituraEscritaModuloDebugGenerica* debug_;
    const DialogoDebug& descricao_;
};

} // namespace mdbs
