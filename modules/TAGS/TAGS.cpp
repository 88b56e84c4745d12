// The tags module package: the contract's exports over the module's rules and windows. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloTAGS.h"
#include "TFrameTAGSMainEditor.h"
#include "TFrameTAGSPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(tags::kId), QString::fromUtf8(tags::kDescricao),
                                   tags::kFlags};
        },
    .versao = tags::kVersao,
    .valoresPadrao = [](auto& bloco, auto* globais) { tags::EscreverValoresPadrao(bloco, globais); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new tags::TFrameTAGSPropertyEditor(bloco, dono);
    },
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto*, auto*) -> QWidget* {
        return new tags::TFrameTAGSMainEditor(*blocos, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return tags::Compilar(blocos, codigo, erros); },
    .prefixoErros = "TAGS: ",
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
