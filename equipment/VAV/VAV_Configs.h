#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace vav {

// The VAV configuration record: the model's settings with their defaults.
class VAV_Configs : public equip::Registro {
public:
    explicit VAV_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace vav
