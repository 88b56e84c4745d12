// The trend log module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloTLOG.h"
#include "TFrameTLOGPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = tlog::kIdentidade,
    .valoresPadrao = kit::PadraoCom<tlog::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<tlog::TFrameTLOGPropertyEditor>,
    .compilar = kit::CompilarCom<tlog::Compilar>,
    .preCompilar =
        [](auto& blocos, auto*) {
            tlog::PreCompilar(blocos);
            return true;
        },
};

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_PRECOMPILAR(kPacote)
