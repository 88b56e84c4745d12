// The I/O expansion module package: the contract's exports over the module's rules, editors and
// the local I/O module's force dialogs. Nothing leaves an export as an exception.

#include <memory>

#include "ExportsPacote.h"
#include "ModuloEXP0.h"
#include "TFormIODebugAI.h"
#include "TFormIODebugBI.h"
#include "TFrameEXP0_MainEditor.h"
#include "TFrameEXP0_PropertyEditor.h"

// Binds the module's functions to the export contract. The compile entry only reorders arguments
// and passes the globals on as a pointer, since Compilar copes with null.
constexpr kit::Pacote kPacote{
    .identidade = exp0::kIdentidade,
    .valoresPadrao = kit::PadraoCom<exp0::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<exp0::TFrameEXP0_PropertyEditor>,
    .editorPrincipal = [](auto*, QWidget* dono, auto*, auto* globais) -> QWidget* {
        return exp0::TFrameEXP0_MainEditor::Criar(dono, globais);
    },
    .compilar = [](auto&, auto& codigo, auto& erros,
                   auto* globais) { return exp0::Compilar(globais, codigo, erros); },
    .dialogoDebug =
        [](auto& debug, auto& bloco, QWidget* principal) {
            // Only the two input kinds have a force dialog; for outputs, or a block without a
            // type, the pointer stays empty and nothing opens.
            const QString tipo = exp0::LerTipo(bloco);
            std::unique_ptr<QDialog> dialogo;
            if (tipo == QLatin1String("bi")) {
                dialogo = std::make_unique<io::TFormIODebugBI>(principal, &debug);
                dialogo->setObjectName(QStringLiteral("TFormEXP0DebugBI"));
            } else if (tipo == QLatin1String("ai")) {
                dialogo = std::make_unique<io::TFormIODebugAI>(principal, &debug);
                dialogo->setObjectName(QStringLiteral("TFormEXP0DebugAI"));
            }
            // exec() blocks until the dialog is closed, after which the unique_ptr destroys it, so
            // it does not linger as a child of the main window and `debug` outlives its use.
            if (dialogo)
                dialogo->exec();
        },
    .forcado = exp0::BlocoForcado,
};

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
