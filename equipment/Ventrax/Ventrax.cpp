// The Ventra-PRO equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "Ventrax_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(ventrax::Ventrax_Configs);
