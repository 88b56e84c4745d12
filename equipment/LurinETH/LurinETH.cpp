// The Lurin-ETH equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "LurinETH_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(lurineth::LurinETH_Configs);
