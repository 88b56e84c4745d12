// The SMS module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloSMS.h"
#include "TFrameSMS_MessageEditor.h"
#include "TFrameSMS_RecvEditor.h"
#include "TFrameSMS_SendEditor.h"

// Ties the module's identity, defaults, pages and build into the one constant from which the
// exports are made.
constexpr kit::Pacote kPacote{
    .identidade = sms::kIdentidade,
    .valoresPadrao = kit::PadraoCom<sms::EscreverValoresPadrao>,
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        // Page choice follows the library's values, the same ones the defaults and the compiler go
        // by, so a new type must be added in all three places.
        const QString tipo = sms::Valor(*bloco, QStringLiteral("type"), true);
        const QString subtipo = sms::Valor(*bloco, QStringLiteral("subtype"), true);
        if (tipo == QLatin1String("msg"))
            return new sms::TFrameSMS_MessageEditor(bloco, dono);
        if (tipo == QLatin1String("send"))
            return new sms::TFrameSMS_SendEditor(bloco, subtipo, dono);
        if (tipo == QLatin1String("recv"))
            return new sms::TFrameSMS_RecvEditor(bloco, subtipo, dono);
        // A type without a page gives null; an unknown subtype is passed on to the page.
        return nullptr;
    },
    .compilar = kit::CompilarCom<sms::Compilar>,
    .prefixoErros = "SMS1: ",
};

DRAVIK_EXPORTS_MODULO(kPacote)
