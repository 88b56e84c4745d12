// The BACnet server module package: the contract's exports over the module's rules, pages and
// force dialogs. Nothing leaves an export as an exception.

#include <QDialog>

#include "CopiaTabela.h"
#include "DialogoDebugBACS.h"
#include "EditorPropriedadesBACS.h"
#include "ExportsPacote.h"
#include "ModuloBACS.h"
#include "TFrameBACSMainEditor2.h"

constexpr kit::Pacote kPacote{
    .identidade = bacs::kIdentidade,
    .valoresPadrao = [](auto& bloco, auto*) { bacs::EscreverValoresPadrao(bloco, bacs::Contadores()); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) { return bacs::CriarEditorPropriedades(bloco, dono); },
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new bacs::TFrameBACSMainEditor2(blocos, aoModificar, dono);
    },
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto* globais) {
            const bool ok = bacs::Compilar(blocos, codigo, erros);
            // A copy for whoever wants to read it, written also when the build fails.
            kit::SalvarCopiaTabela(globais, QStringLiteral("bacs.src"), codigo, erros);
            return ok;
        },
    .prefixoErros = "BACS: ",
    .dialogoDebug =
        [](auto& debug, auto& bloco, QWidget* principal) {
            if (auto dialogo = bacs::CriarDialogoDebug(bacs::LerObjeto(bloco), bacs::LerSubtipo(bloco),
                                                       bacs::LerVersao(bloco), &debug, principal))
                dialogo->exec();
        },
    .forcado = bacs::BlocoForcado,
};

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
