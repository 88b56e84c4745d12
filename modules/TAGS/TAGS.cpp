// The tags module package: the contract's exports over the module's rules and windows. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloTAGS.h"
#include "TFrameTAGSMainEditor.h"
#include "TFrameTAGSPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = tags::kIdentidade,
    .valoresPadrao = kit::PadraoCom<tags::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<tags::TFrameTAGSPropertyEditor>,
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto*, auto*) -> QWidget* {
        return new tags::TFrameTAGSMainEditor(*blocos, dono);
    },
    .compilar = kit::CompilarCom<tags::Compilar>,
    .prefixoErros = "TAGS: ",
};

DRAVIK_EXPORTS_MODULO(kPacote)
