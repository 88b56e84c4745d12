// The TEV module package: identity and the setpoint table. Nothing leaves an export as an
// exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloTEV0.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(tev0::kId), QString::fromUtf8(tev0::kDescricao),
                               tev0::kFlags};
    });
}

const char* _GetModuleVersion() {
    return tev0::kVersao;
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

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    return kit::CompilarProtegido(erros, [&] {
        return blocos != nullptr && codigo != nullptr && erros != nullptr &&
               tev0::Compilar(*blocos, *codigo, *erros);
    });
}

} // extern "C"
