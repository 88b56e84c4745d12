// The dynamic array module package: an IDE-only module with one page. Nothing leaves an export
// as an exception; a page that cannot open answers null, which the property dialog reports.

#include "ExportsPacote.h"
#include "ModuloDYNA.h"
#include "TTFrameDYNA_PropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(dynarray::kId),
                                   QString::fromUtf8(dynarray::kDescricao), dynarray::kFlags};
        },
    .versao = dynarray::kVersao,
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new dynarray::TTFrameDYNA_PropertyEditor(bloco, dono);
    },
    .semCompilacao = dynarray::kMensagemCompilar,
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
