#pragma once

#include "TFormGeral.h"

// The unsaved-changes question about a group: "Salvar" answers 6, "Não salvar" 11, "Cancelar" 2.
class TFormAvisoNaoSalvo : public TFormGeral {
public:
    static constexpr int kNaoSalvar = 11;
    TFormAvisoNaoSalvo(QWidget* dono, const QString& nomeProjeto);
};
