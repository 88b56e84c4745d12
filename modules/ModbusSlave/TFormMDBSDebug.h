#pragma once

// The force/auto dialog of a running register, one of nine by the register's kind: a boolean
// shape (two radio buttons) or a numeric shape (a spin field), each with its value and forced flag
// at the offsets of its description.

#include "DialogoForcar.h"
#include "ModuloMDBS.h"

class QDoubleSpinBox;

namespace mdbs {

class TFormMDBSDebug : public kit::DialogoForcar {
public:
    TFormMDBSDebug(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, const DialogoDebug& descricao);

    const DialogoDebug& Descricao() const { return descricao_; }

    QRadioButton* radioFalse = nullptr;
    QRadioButton* radioTrue = nullptr;
    QSpinBox* editInteiro = nullptr;
    kit::CampoFloat* editReal = nullptr;

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    bool Booleano() const { return descricao_.valor == DialogoDebug::Valor::Bool; }

    const DialogoDebug& descricao_;
};

} // namespace mdbs
