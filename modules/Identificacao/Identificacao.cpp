// A package that only identifies a controller-side module: its id, description, flags, version
// and the line _Compile answers come from the build (one source, one package per module).

#include "ContratoModulo.h"
#include "ExportaProtegido.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QStringLiteral(MODULO_ID), QStringLiteral(MODULO_DESCRICAO), MODULO_FLAGS};
    });
}

const char* _GetModuleVersion() {
    return MODULO_VERSAO;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica*, LeituraEscritaModuloGlobaisGenerica*) {}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica*, QWidget*,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo*, QStringList*, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        kit::ErroBloco(erros, QStringLiteral(MODULO_MENSAGEM), nullptr);
        return false;
    });
}

} // extern "C"
