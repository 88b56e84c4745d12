#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace lurin {

// The Lurin configuration record: the model's settings with their defaults.
class Lurin_Configs : public equip::Registro {
public:
    explicit Lurin_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace lurin
