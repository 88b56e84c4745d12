// The linearization module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include <exception>

#include <QCoreApplication>

#include "ExportsPacote.h"
#include "ModuloLINT.h"
#include "ServicoMensagens.h"
#include "TFrameLINTPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(lint::kId), QString::fromUtf8(lint::kDescricao),
                                   lint::kFlags};
        },
    .versao = lint::kVersao,
    .valoresPadrao =
        [](auto& bloco, auto* globais) {
            try {
                lint::EscreverValoresPadrao(bloco, globais);
            } catch (const std::exception& e) {
                // The program hears of no failure here: the user is told, as on any failed placing.
                kit::MostrarMensagem(nullptr, kit::Icone::Erro, QCoreApplication::applicationName(),
                                     QString::fromUtf8(e.what()));
            }
        },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new lint::TFrameLINTPropertyEditor(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return lint::Compilar(blocos, codigo, erros); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
