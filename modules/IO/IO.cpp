// The local I/O module package: the contract's exports over the module's rules, page and force
// dialogs. Nothing leaves an export as an exception.

#include <memory>
#include <stdexcept>

#include "ExportsPacote.h"
#include "ModuloIO.h"
#include "TFormIODebugAI.h"
#include "TFormIODebugBI.h"
#include "TFormIODebugPULSE.h"
#include "TFrameIO__PropertyEditor.h"

namespace {

// The force dialog of the block's kind, or null for outputs.
std::unique_ptr<QDialog> DialogoForcar(const QString& tipo, LeituraEscritaModuloDebugGenerica* debug,
                                       QWidget* principal) {
    if (tipo == QLatin1String("ai"))
        return std::make_unique<io::TFormIODebugAI>(principal, debug);
    if (tipo == QLatin1String("bi"))
        return std::make_unique<io::TFormIODebugBI>(principal, debug);
    if (tipo == QLatin1String("pulse"))
        return std::make_unique<io::TFormIODebugPULSE>(principal, debug);
    return nullptr;
}

void Recusar(const QString& erro) {
    if (!erro.isEmpty())
        throw std::runtime_error(erro.toStdString());
}

constexpr kit::Pacote kPacote{
    .identidade = io::kIdentidade,
    // The program refuses the block (placed, or built) with the text thrown.
    .valoresPadrao = [](auto& bloco, auto*) { Recusar(io::EscreverValoresPadrao(bloco)); },
    .pagina = kit::PaginaDe<io::TFrameIO__PropertyEditor>,
    .semCompilacao = io::kErroCompilar,
    .dialogoDebug =
        [](auto& debug, auto& bloco, QWidget* principal) {
            if (auto dialogo = DialogoForcar(io::LerTipo(bloco), &debug, principal))
                dialogo->exec();
        },
    .forcado = io::BlocoForcado,
    .verificar = [](auto& bloco, auto*) { Recusar(io::BlocoSuportado(bloco)); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
DRAVIK_EXPORTS_MODULO_VERIFICAR(kPacote)
