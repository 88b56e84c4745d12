// The dynamic array module package: an IDE-only module with one page. Nothing leaves an export
// as an exception; a page that cannot open answers null, which the property dialog reports.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloDYNA.h"
#include "TTFrameDYNA_PropertyEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(dynarray::kId), QString::fromUtf8(dynarray::kDescricao),
                               dynarray::kFlags};
    });
}

const char* _GetModuleVersion() {
    return dynarray::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica*, LeituraEscritaModuloGlobaisGenerica*) {}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        return bloco != nullptr ? new dynarray::TTFrameDYNA_PropertyEditor(bloco, dono) : nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo*, QStringList*, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        kit::ErroBloco(erros, QString::fromLatin1(dynarray::kMensagemCompilar), nullptr);
        return false;
    });
}

} // extern "C"
