// The Pelin-A equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "PelinA_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(pelina::PelinA_Configs);
