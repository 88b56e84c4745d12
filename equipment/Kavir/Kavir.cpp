// The Kavir equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "Kavir_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(kavir::Kavir_Configs);
