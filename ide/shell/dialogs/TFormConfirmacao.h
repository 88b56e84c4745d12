#pragma once

#include "ServicoDialogos.h"
#include "TFormGeral.h"

// The yes/no box: "Sim" answers 6, "Não" 7. Escape leaves it open; Enter takes `segura`, the
// answer that keeps the work, which the caller names.
class TFormConfirmacao : public TFormGeral {
public:
    TFormConfirmacao(QWidget* dono, const QString& texto, RespostaSegura segura = RespostaSegura::Nao);
};
