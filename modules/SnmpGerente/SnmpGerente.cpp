// The SNMP manager module package: the contract's exports over the module's rules and page.
// Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloSNMC.h"
#include "TFrameSNMCPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(snmc::kId), QString::fromUtf8(snmc::kDescricao),
                                   snmc::kFlags};
        },
    .versao = snmc::kVersao,
    .valoresPadrao =
        [](auto& bloco, auto*) {
            snmc::EscreverValoresPadrao(bloco, snmc::LerPadroes(snmc::ArquivoConfiguracao()));
        },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new snmc::TFrameSNMCPropertyEditor(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return snmc::Compilar(blocos, codigo, erros); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
