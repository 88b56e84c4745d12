// The SNMP agent module package: the contract's exports over the module's rules, pages, main
// editor and force dialogs. Nothing leaves an export as an exception.

#include <memory>

#include "ExportsPacote.h"
#include "ModuloSNMS.h"
#include "TFormSNMSDebug.h"
#include "TFramePropertyEditorSNMS_EQUIP.h"
#include "TFrameSNMSMainEditor.h"
#include "TFrameSNMSPropertyEditor.h"

// Each entry here is a hook that the export macros below are given; the lambdas only pick the
// right class or function of the module and pass the arguments on.
constexpr kit::Pacote kPacote{
    .identidade = snms::kIdentidade,
    .valoresPadrao = kit::PadraoCom<snms::EscreverValoresPadrao>,
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        // The equipment block has its own page, as it holds just a name and an OID; other types
        // share the object page.
        if (snms::TipoDoBloco(*bloco) == QLatin1String("equip"))
            return new snms::TFramePropertyEditorSNMS_EQUIP(bloco, dono);
        return new snms::TFrameSNMSPropertyEditor(bloco, dono);
    },
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new snms::TFrameSNMSMainEditor(blocos, dono, aoModificar);
    },
    .compilar = kit::CompilarCom<snms::Compilar>,
    .dialogoDebug =
        [](auto& debug, auto& bloco, QWidget* principal) {
            const snms::TipoObjeto* tipo = snms::TipoPorTexto(snms::TipoDoBloco(bloco));
            // Out kinds have offset -1 and unknown types give null; both open nothing, so the
            // dialog below always has real offsets.
            if (tipo == nullptr || tipo->offsetForcado < 0)
                return;
            snms::TFormSNMSDebug dialogo(*tipo, &debug, principal);
            dialogo.exec();
        },
    .forcado =
        [](auto& debug, auto& bloco) {
            // The lookup may give null, for an equipment block for instance; BlocoForcado takes
            // that as not forced.
            return snms::BlocoForcado(snms::TipoPorTexto(snms::TipoDoBloco(bloco)), debug);
        },
};

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
