#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace pelind {

// The Pelin-D configuration record: the model's settings with their defaults.
class PelinD_Configs : public equip::Registro {
public:
    explicit PelinD_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace pelind
