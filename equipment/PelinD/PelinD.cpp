// The Pelin-D equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "PelinD_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(pelind::PelinD_Configs);
