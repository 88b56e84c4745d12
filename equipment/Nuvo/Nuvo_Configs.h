#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace nuvo {

// The Nuvo-PRO configuration record: the model's settings with their defaults.
class Nuvo_Configs : public equip::Registro {
public:
    explicit Nuvo_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace nuvo
