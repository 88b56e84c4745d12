#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace kavir {

// The Kavir configuration record: the model's settings with their defaults.
class Kavir_Configs : public equip::Registro {
public:
    explicit Kavir_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace kavir
