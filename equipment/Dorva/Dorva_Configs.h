#pragma once

#include "Registro.h"

namespace dorva {

// The Dorva configuration record: the model's settings with their defaults.
class Dorva_Configs : public equip::Registro {
public:
    explicit Dorva_Configs(const equip::SenhasPadrao& senhas) : Registro(Tabela(), senhas) {}
    static const equip::Modelo& Tabela();
};

} // namespace dorva
