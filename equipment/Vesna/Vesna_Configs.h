#pragma once

#include "Registro.h"
#include "TabelaDialogo.h"

namespace vesna {

// The Vesna configuration record: the model's settings with their defaults.
class Vesna_Configs : public equip::Registro {
public:
    explicit Vesna_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
    // The model's configuration dialog.
    static const equip::dlg::Dialogo& Dialogo();
};

} // namespace vesna
