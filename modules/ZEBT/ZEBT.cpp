// The touch room display module package: the contract's exports over the module's rules and
// page. Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloZEBT.h"
#include "TFrameZEBT__PropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = zebt::kIdentidade,
    .valoresPadrao = kit::PadraoCom<zebt::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<zebt::TFrameZEBT__PropertyEditor>,
    .compilar = kit::CompilarCom<zebt::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
