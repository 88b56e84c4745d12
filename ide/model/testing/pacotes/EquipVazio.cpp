// An equipment package of the tests that exports none of the configuration calls.
#include "ContratoEquipamento.h"

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return "0.0";
}
