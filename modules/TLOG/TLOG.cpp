// The trend log module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloTLOG.h"
#include "TFrameTLOGPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(tlog::kId), QString::fromUtf8(tlog::kDescricao),
                                   tlog::kFlags};
        },
    .versao = tlog::kVersao,
    .valoresPadrao = [](auto& bloco, auto* globais) { tlog::EscreverValoresPadrao(bloco, globais); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return tlog::TFrameTLOGPropertyEditor::Criar(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return tlog::Compilar(blocos, codigo, erros); },
    .preCompilar =
        [](auto& blocos, auto*) {
            tlog::PreCompilar(blocos);
            return true;
        },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_PRECOMPILAR(kPacote)
