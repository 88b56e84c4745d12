// A module package whose static destructor does not end, as one that waits at the program's end for
// something that never comes. Bounded all the same: ten minutes.
#include <unistd.h>

#include "ContratoModulo.h"

namespace {

struct Espera {
    ~Espera() {
        for (int i = 0; i < 600; ++i)
            ::sleep(1);
    }
} espera;

} // namespace

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("fsfm");
    *descricao = QStringLiteral("Fim sem fim");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return "1.0";
}
