// The BACnet client module package: the contract's exports over the module's rules, table and
// pages. Nothing leaves an export as an exception.

#include "CopiaTabela.h"
#include "ExportsPacote.h"
#include "ModuloBACC.h"
#include "TFrameBACCMainEditor.h"
#include "TFrameBACCPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = bacc::kIdentidade,
    .valoresPadrao = kit::PadraoCom<bacc::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<bacc::TFrameBACCPropertyEditor>,
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new bacc::TFrameBACCMainEditor(dono, blocos, aoModificar);
    },
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto* globais) {
            const bool ok = bacc::Compilar(blocos, codigo, erros);
            // A copy for whoever wants to read it; never into the process's working folder.
            if (ok)
                kit::SalvarCopiaTabela(globais, QStringLiteral("bacc.txt"), codigo, erros);
            return ok;
        },
    .prefixoErros = "BACC: ",
};

DRAVIK_EXPORTS_MODULO(kPacote)
