// The Sembra-IoT equipment package: the contract exports over the model's tables.

#include "ExportsEquipamento.h"
#include "SembraIOT_Configs.h"

DRAVIK_EXPORTS_EQUIPAMENTO(sembraiot::SembraIOT_Configs);
