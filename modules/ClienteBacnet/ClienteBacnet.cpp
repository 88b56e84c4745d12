// The BACnet client module package: the contract's exports over the module's rules, table and
// pages. Nothing leaves an export as an exception.

#include "CopiaTabela.h"
#include "ExportsPacote.h"
#include "ModuloBACC.h"
#include "TFrameBACCMainEditor.h"
#include "TFrameBACCPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(bacc::kId), QString::fromLatin1(bacc::kDescricao),
                                   bacc::kFlags};
        },
    .versao = bacc::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { bacc::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new bacc::TFrameBACCPropertyEditor(dono, bloco);
    },
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new bacc::TFrameBACCMainEditor(dono, blocos, aoModificar);
    },
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto* globais) {
            const bool ok = bacc::Compilar(blocos, codigo, erros);
            // A copy for whoever wants to read it; never into the process's working folder.
            if (ok)
                kit::SalvarCopiaTabela(globais, QStringLiteral("bacc.txt"), codigo);
            return ok;
        },
    .prefixoErros = "BACC: ",
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
