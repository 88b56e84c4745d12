// The panic module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloPANC.h"
#include "TFramePANCPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(panico::kId), QString::fromUtf8(panico::kDescricao),
                                   panico::kFlags};
        },
    .versao = panico::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { panico::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new panico::TFramePANCPropertyEditor(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return panico::Compilar(blocos, codigo, erros); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
