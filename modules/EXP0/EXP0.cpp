// The I/O expansion module package: the contract's exports over the module's rules, editors and
// the local I/O module's force dialogs. Nothing leaves an export as an exception.

#include <memory>

#include "ExportsPacote.h"
#include "ModuloEXP0.h"
#include "TFormIODebugAI.h"
#include "TFormIODebugBI.h"
#include "TFrameEXP0_MainEditor.h"
#include "TFrameEXP0_PropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(exp0::kId), QString::fromUtf8(exp0::kDescricao),
                                   exp0::kFlags};
        },
    .versao = exp0::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { exp0::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto* globais) -> TFrameModuloGenerico* {
        return exp0::TFrameEXP0_PropertyEditor::Criar(bloco, dono, globais);
    },
    .editorPrincipal = [](auto*, QWidget* dono, auto*, auto* globais) -> QWidget* {
        return exp0::TFrameEXP0_MainEditor::Criar(dono, globais);
    },
    .compilar = [](auto&, auto& codigo, auto& erros,
                   auto* globais) { return exp0::Compilar(globais, codigo, erros); },
    .dialogoDebug =
        [](auto& debug, auto& bloco, QWidget* principal) {
            const QString tipo = exp0::LerTipo(bloco);
            std::unique_ptr<QDialog> dialogo;
            if (tipo == QLatin1String("bi")) {
                dialogo = std::make_unique<io::TFormIODebugBI>(principal, &debug);
                dialogo->setObjectName(QStringLiteral("TFormEXP0DebugBI"));
            } else if (tipo == QLatin1String("ai")) {
                dialogo = std::make_unique<io::TFormIODebugAI>(principal, &debug);
                dialogo->setObjectName(QStringLiteral("TFormEXP0DebugAI"));
            }
            if (dialogo)
                dialogo->exec();
        },
    .forcado = [](auto& debug, auto& bloco) { return exp0::BlocoForcado(debug, bloco); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
