// The Lurin-3.xx equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "Lurin_3_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(lurin3xx::Lurin3xx_Configs);
