#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace lurineth {

// The Lurin-ETH configuration record: the model's settings with their defaults.
class LurinETH_Configs : public equip::Registro {
public:
    explicit LurinETH_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace lurineth
