// The room display module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloZEB0.h"
#include "TFrameZEB0__PropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(zeb0::kId), QString::fromLatin1(zeb0::kDescricao),
                                   zeb0::kFlags};
        },
    .versao = zeb0::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { zeb0::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return zeb0::TFrameZEB0__PropertyEditor::Criar(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return zeb0::Compilar(blocos, codigo, erros); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
