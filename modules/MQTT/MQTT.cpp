// The MQTT module package: the contract's exports over the module's rules. Nothing leaves an
// export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloMQTT.h"
#include "TFrameMQTT_PropertyEditorCLIENT.h"
#include "TFrameMQTT_PropertyEditorPUB.h"
#include "TFrameMQTT_PropertyEditorSUB.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{mqtt::Modulo(), QString::fromLatin1(mqtt::kDescricao), mqtt::kFlags};
    });
}

const char* _GetModuleVersion() {
    return mqtt::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            mqtt::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        const QString tipo = mqtt::Tipo(*bloco);
        if (tipo == QLatin1String("client"))
            return mqtt::TFrameMQTT_PropertyEditorCLIENT::Criar(bloco, dono);
        if (tipo == QLatin1String("pub"))
            return mqtt::TFrameMQTT_PropertyEditorPUB::Criar(bloco, dono);
        if (tipo == QLatin1String("sub"))
            return mqtt::TFrameMQTT_PropertyEditorSUB::Criar(bloco, dono);
        return nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica*) {
    // String labels go on numbering while the package stays loaded.
    static int contador = 0;
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return mqtt::Compilar(*blocos, *codigo, *erros, contador);
    });
}

} // extern "C"
