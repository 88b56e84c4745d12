// The touch room display module package: the contract's exports over the module's rules and
// page. Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloZEBT.h"
#include "TFrameZEBT__PropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(zebt::kId), QString::fromLatin1(zebt::kDescricao),
                                   zebt::kFlags};
        },
    .versao = zebt::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { zebt::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new zebt::TFrameZEBT__PropertyEditor(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto* globais) { return zebt::Compilar(blocos, codigo, erros, globais); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
