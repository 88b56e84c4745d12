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

// An exact match on the profile text picks the page class; "MP", "MPL", an unknown profile and a
// block with no profile all get the plain address page. Refusing the last two is left to the
// build.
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
    // Carregar is virtual, so it is called here, once the derived page is fully built. On failure
    // the unique_ptr destroys the page, which also takes it out of its Qt parent.
    if (!pagina->Carregar())
        return nullptr;
    return pagina.release();
}

} // namespace
} // namespace mpbus

// Designated initialisers must follow the member order of kit::Pacote, so a new entry goes in at
// its declared place.
constexpr kit::Pacote kPacote{
    .identidade = mpbus::kIdentidade,
    .valoresPadrao = kit::PadraoCom<mpbus::EscreverValoresPadrao>,
    .pagina = mpbus::CriarPagina,
    .compilar = kit::CompilarCom<mpbus::Compilar>,
    .prefixoErros = "MP-BUS: ",
};

DRAVIK_EXPORTS_MODULO(kPacote)
