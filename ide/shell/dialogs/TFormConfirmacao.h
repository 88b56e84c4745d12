#pragma once

#include "TFormGeral.h"

// The yes/no box: "Sim" answers 6, "Não" 7. Escape leaves it open; Enter takes the answer that
// keeps the work, "Não" unless that answer drops a document's edits.
class TFormConfirmacao : public TFormGeral {
public:
    TFormConfirmacao(QWidget* dono, const QString& texto);
};
