// The linearization module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include <exception>

#include <QCoreApplication>

#include "ExportsPacote.h"
#include "ModuloLINT.h"
#include "ServicoMensagens.h"
#include "TFrameLINTPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = lint::kIdentidade,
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
    .pagina = kit::PaginaDe<lint::TFrameLINTPropertyEditor>,
    .compilar = kit::CompilarCom<lint::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
