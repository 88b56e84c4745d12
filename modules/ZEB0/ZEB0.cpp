// The room display module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloZEB0.h"
#include "TFrameZEB0__PropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = zeb0::kIdentidade,
    .valoresPadrao = kit::PadraoCom<zeb0::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<zeb0::TFrameZEB0__PropertyEditor>,
    .compilar = kit::CompilarCom<zeb0::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
