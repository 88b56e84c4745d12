#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace dorvaeth {

// The Dorva-ETH configuration record: the model's settings with their defaults.
class DorvaETH_Configs : public equip::Registro {
public:
    explicit DorvaETH_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace dorvaeth
