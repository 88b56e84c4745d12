// A module package of the tests: its id, description and flags come from the build.
#include "ContratoModulo.h"

namespace modulo_teste {

const char* Versao() {
    return "1.0-teste";
}

} // namespace modulo_teste

#ifndef SEM_MODULE_INFO
DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral(MOD_ID);
    *descricao = QStringLiteral(MOD_DESC);
    *flags = static_cast<int>(MOD_FLAGS);
}

// Marks the block with its own id, and whether it was handed the project's globals; refuses a
// block whose library values name a refusal ("recusa"), with that text.
DRAVIK_EXPORTA QString _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco,
                                           LeituraEscritaModuloGlobaisGenerica* globais) {
    if (bloco == nullptr)
        return {};
    try {
        QString recusa;
        if (bloco->GetDefaultParamModulo(QStringLiteral(MOD_ID), QStringLiteral("recusa"), recusa))
            return recusa;
        bloco->SetValorParamModulo(QStringLiteral(MOD_ID), QStringLiteral("padrao"),
                                   globais != nullptr ? QStringLiteral("com globais")
                                                      : QStringLiteral("sem globais"));
        return {};
    } catch (...) {
        return QStringLiteral("falha");
    }
}

// Writes one line per block with the value of its parameter "x"; a block without it is an error.
DRAVIK_EXPORTA bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
                             LeituraEscritaModuloGlobaisGenerica*) {
    try {
        codigo->append(QStringLiteral(".export __module_" MOD_ID "_table"));
        bool ok = true;
        for (LeituraEscritaModuloGenerica* b : blocos->itens) {
            QString x;
            if (b->GetValorParam(QStringLiteral("x"), x)) {
                codigo->append(QStringLiteral(".db ") + x);
            } else {
                erros->push_back({QStringLiteral("bloco sem x em ") + b->GetNomeDiagrama(), b->GetBloco()});
                ok = false;
            }
        }
        return ok;
    } catch (...) {
        return false;
    }
}
#endif

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return modulo_teste::Versao();
}
