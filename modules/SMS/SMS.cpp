// The SMS module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "ModuloSMS.h"
#include "TFrameSMS_MessageEditor.h"
#include "TFrameSMS_RecvEditor.h"
#include "TFrameSMS_SendEditor.h"

extern "C" {

void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    kit::EscreverInfoModulo(nome, descricao, flags, [] {
        return kit::InfoModulo{QString::fromLatin1(sms::kId), QString::fromUtf8(sms::kDescricao),
                               sms::kFlags};
    });
}

const char* _GetModuleVersion() {
    return sms::kVersao;
}

void _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco, LeituraEscritaModuloGlobaisGenerica*) {
    kit::ProtegidoSemRetorno([&] {
        if (bloco != nullptr)
            sms::EscreverValoresPadrao(*bloco);
    });
}

TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica*) {
    return kit::Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        if (bloco == nullptr)
            return nullptr;
        const QString tipo = sms::Valor(*bloco, QStringLiteral("type"), true);
        const QString subtipo = sms::Valor(*bloco, QStringLiteral("subtype"), true);
        if (tipo == QLatin1String("msg"))
            return new sms::TFrameSMS_MessageEditor(bloco, dono);
        if (tipo == QLatin1String("send"))
            return new sms::TFrameSMS_SendEditor(bloco, subtipo, dono);
        if (tipo == QLatin1String("recv"))
            return new sms::TFrameSMS_RecvEditor(bloco, subtipo, dono);
        return nullptr;
    });
}

QWidget* _CreateMainEditor(ListaBlocosModulo*, QWidget*, NotificacaoModulo*,
                           LeituraEscritaModuloGlobaisGenerica*) {
    return nullptr;
}

bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
              LeituraEscritaModuloGlobaisGenerica* globais) {
    return kit::CompilarProtegido(erros, [&] {
        if (blocos == nullptr || codigo == nullptr || erros == nullptr)
            return false;
        return sms::Compilar(*blocos, *codigo, *erros, globais);
    });
}

} // extern "C"
