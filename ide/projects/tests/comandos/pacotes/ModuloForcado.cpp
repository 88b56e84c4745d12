// A module package of the tests that debugs: a block is forced when the bit at its base address
// is set on the controller.
#include "ContratoModulo.h"
#include "LeituraEscritaModuloDebugGenerica.h"

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("forc");
    *descricao = QStringLiteral("Forçado");
    *flags = 1 << 8;
}

DRAVIK_EXPORTA bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug, LeituraEscritaModuloGenerica*) {
    bool forcado = false;
    return debug && debug->LerBool(0, &forcado) && forcado;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return "1.0-teste";
}
