#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace ventrax {

// The Ventra-PRO configuration record: the model's settings with their defaults.
class Ventrax_Configs : public equip::Registro {
public:
    explicit Ventrax_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace ventrax
