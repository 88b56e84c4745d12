// The panic module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloPANC.h"
#include "TFramePANCPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = panico::kIdentidade,
    .valoresPadrao = kit::PadraoCom<panico::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<panico::TFramePANCPropertyEditor>,
    .compilar = kit::CompilarCom<panico::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
