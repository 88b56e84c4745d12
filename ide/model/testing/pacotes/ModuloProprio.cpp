// A module package of the tests that loads a library of its own from the folder "lib" beside it.
#include "ContratoModulo.h"

extern "C" const char* dravik_teste_biblioteca_propria();

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("prop");
    *descricao = QStringLiteral("Propria");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return dravik_teste_biblioteca_propria();
}
