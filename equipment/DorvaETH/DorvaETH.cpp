// The Dorva-ETH equipment package: the contract exports over the model's tables.

#include "DorvaETH_Configs.h"
#include "ExportsEquipamento.h"

DRAVIK_EXPORTS_EQUIPAMENTO(dorvaeth::DorvaETH_Configs);
