#pragma once

#include "TFormGeral.h"

// The yes/no box: "Sim" answers 6, "Não" 7; "Não" has the focus first.
class TFormConfirmacao : public TFormGeral {
public:
    TFormConfirmacao(QWidget* dono, const QString& texto);
};
