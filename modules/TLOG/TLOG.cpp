// The trend log module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloTLOG.h"
#include "TFrameTLOGPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(tlog::kId), QString::fromUtf8(tlog::kDescricao),
                               tlog::kFlags};
    });
}

const char* _GetModuleVersion() {
    return tlog::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica* globais) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            tlog::EscreverValoresPadrao(*bloco, globais);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        return tlog::TFrameTLOGPropertyEditor::Criar(bloco, dono);
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Precompile(ListaBlocosModulo* blocos, LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido(false, [&] {
        if (blocos != nullptr)
            tlog::PreCompilar(*blocos);
        return true;
    });
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return tlog::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
