// The MP-Bus module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include <memory>

#include "ExportsPacote.h"
#include "ModuloMPBUS.h"
#include "TFrPropertyEditorMPBUS_EPIV.h"
#include "TFrPropertyEditorMPBUS_EPIV4.h"
#include "TFrPropertyEditorMPBUS_FIRE.h"
#include "TFrPropertyEditorMPBUS_ROU.h"
#include "TFrPropertyEditorMPBUS_RS.h"

namespace mpbus {
namespace {

TFrameModuloGenerico* CriarPagina(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                  LeituraEscritaModuloGlobaisGenerica* globais) {
    const QString profile = ProfileDoBloco(*bloco);
    std::unique_ptr<TFrPropertyEditorMPBUS> pagina;
    if (profile == QLatin1String("FIRE"))
        pagina = std::make_unique<TFrPropertyEditorMPBUS_FIRE>(bloco, dono, globais);
    else if (profile == QLatin1String("RS"))
        pagina = std::make_unique<TFrPropertyEditorMPBUS_RS>(bloco, dono, globais);
    else if (profile == QLatin1String("ROU"))
        pagina = std::make_unique<TFrPropertyEditorMPBUS_ROU>(bloco, dono, globais);
    else if (profile == QLatin1String("EPIV4"))
        pagina = std::make_unique<TFrPropertyEditorMPBUS_EPIV4>(bloco, dono, globais);
    else if (profile == QLatin1String("EPIV"))
        pagina = std::make_unique<TFrPropertyEditorMPBUS_EPIV>(bloco, dono, globais);
    else
        pagina = std::make_unique<TFrPropertyEditorMPBUS>(bloco, dono, globais);
    if (!pagina->Carregar())
        return nullptr;
    return pagina.release();
}

} // namespace
} // namespace mpbus

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(mpbus::kId), QString::fromUtf8(mpbus::kDescricao),
                                   mpbus::kFlags};
        },
    .versao = mpbus::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { mpbus::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto* globais) -> TFrameModuloGenerico* {
        return mpbus::CriarPagina(bloco, dono, globais);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto* globais) { return mpbus::Compilar(blocos, codigo, erros, globais); },
    .prefixoErros = "MP-BUS: ",
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
