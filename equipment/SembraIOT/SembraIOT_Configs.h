#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace sembraiot {

// The Sembra-IoT configuration record: the model's settings with their defaults.
class SembraIOT_Configs : public equip::Registro {
public:
    explicit SembraIOT_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace sembraiot
