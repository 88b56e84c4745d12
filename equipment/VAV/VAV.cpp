// The VAV equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "VAV_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(vav::VAV_Configs);
