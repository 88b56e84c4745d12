// The Dorva equipment package: the contract exports over the model's tables.

#include "Dorva_Configs.h"
#include "ExportsEquipamento.h"

DRAVIK_EXPORTS_EQUIPAMENTO(dorva::Dorva_Configs);
