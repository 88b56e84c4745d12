#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace dorva {

// The Dorva configuration record: the model's settings with their defaults.
class Dorva_Configs : public equip::Registro {
public:
    explicit Dorva_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace dorva
