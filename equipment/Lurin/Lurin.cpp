// The Lurin equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "Lurin_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(lurin::Lurin_Configs);
