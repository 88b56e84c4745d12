// A module package that calls a function of a library the program maps (the compiler's), without
// naming that library among those it needs: the loader finds it in the program's global scope.
#include "ContratoModulo.h"

extern "C" const char* _GetCompilerVersion();

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("apoi");
    *descricao = QStringLiteral("Apoiado");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return _GetCompilerVersion();
}
