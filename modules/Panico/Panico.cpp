// The panic module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloPANC.h"
#include "TFramePANCPropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(panico::kId), QString::fromUtf8(panico::kDescricao),
                               panico::kFlags};
    });
}

const char* _GetModuleVersion() {
    return panico::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            panico::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new panico::TFramePANCPropertyEditor(bloco, dono) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        return blocos != nullptr && codigo != nullptr && erros != nullptr &&
               panico::Compilar(*blocos, *codigo, *erros);
    });
}

void _CreateDebugForm(LeituraEscritaModuloDebugGenerica*, LeituraEscritaModuloGenerica*, QWidget*) {}

bool _BlockIsForced(LeituraEscritaModuloDebugGenerica*, LeituraEscritaModuloGenerica*) {
    return false;
}

} // extern "C"
