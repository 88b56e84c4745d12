// The SMS module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloSMS.h"
#include "TFrameSMS_MessageEditor.h"
#include "TFrameSMS_RecvEditor.h"
#include "TFrameSMS_SendEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(sms::kId), QString::fromUtf8(sms::kDescricao),
                                   sms::kFlags};
        },
    .versao = sms::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { sms::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        const QString tipo = sms::Valor(*bloco, QStringLiteral("type"), true);
        const QString subtipo = sms::Valor(*bloco, QStringLiteral("subtype"), true);
        if (tipo == QLatin1String("msg"))
            return new sms::TFrameSMS_MessageEditor(bloco, dono);
        if (tipo == QLatin1String("send"))
            return new sms::TFrameSMS_SendEditor(bloco, subtipo, dono);
        if (tipo == QLatin1String("recv"))
            return new sms::TFrameSMS_RecvEditor(bloco, subtipo, dono);
        return nullptr;
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto* globais) { return sms::Compilar(blocos, codigo, erros, globais); },
    .prefixoErros = "SMS1: ",
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
