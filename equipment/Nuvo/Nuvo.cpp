// The Nuvo-PRO equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "Nuvo_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(nuvo::Nuvo_Configs);
