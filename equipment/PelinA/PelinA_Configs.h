#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace pelina {

// The Pelin-A configuration record: the model's settings with their defaults.
class PelinA_Configs : public equip::Registro {
public:
    explicit PelinA_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace pelina
