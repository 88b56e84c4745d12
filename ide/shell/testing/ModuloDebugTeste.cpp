// A module package of the diagram editor tests, "bacs" with a debug dialog: the dialog forces the
// block when the live data cannot be read (no session runs in the tests).
#include "ContratoModulo.h"

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("bacs");
    *descricao = QStringLiteral("BACS");
    *flags = 0;
}

DRAVIK_EXPORTA void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug,
                                     LeituraEscritaModuloGenerica* bloco, QWidget*) {
    bool valor = false;
    QString nome;
    if (!debug->LerBool(0, &valor) && bloco->GetNomeVar(QStringLiteral("s"), nome))
        debug->SetForcado(true);
}
