// The Vesna equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "Vesna_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(vesna::Vesna_Configs);
