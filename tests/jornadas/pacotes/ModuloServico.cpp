// A module package that asks the service library it shares with others at the scan and for its
// version: it works only while that library is alive.
#include "ContratoModulo.h"

extern "C" const char* dravik_teste_servico();

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral(MOD_ID);
    *descricao = QString::fromLatin1(dravik_teste_servico());
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return dravik_teste_servico();
}
