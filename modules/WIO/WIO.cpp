// The web I/O module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloWIO.h"
#include "TFrameWIO_PropertyEditor.h"

namespace wio {
namespace {

TFrameModuloGenerico* CriarPagina(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                  LeituraEscritaModuloGlobaisGenerica*) {
    using Pagina = TFrameWIO_PropertyEditor::Pagina;
    const TipoPonto* tipo = TipoDoBloco(*bloco);
    if (tipo == nullptr)
        return nullptr;
    switch (FamiliaDe(*tipo)) {
    case Familia::BI:
        return new TFrameWIO_PropertyEditor(Pagina::BI, bloco, dono);
    case Familia::AIF:
    case Familia::AII:
        return new TFrameWIO_PropertyEditor(Pagina::AI, bloco, dono);
    case Familia::BO:
        return new TFrameWIO_PropertyEditor(Pagina::BO, bloco, dono);
    case Familia::AOF:
    case Familia::AOI:
        return new TFrameWIO_PropertyEditor(Pagina::AO, bloco, dono);
    }
    return nullptr;
}

} // namespace
} // namespace wio

constexpr kit::Pacote kPacote{
    .identidade = wio::kIdentidade,
    .valoresPadrao = kit::PadraoCom<wio::EscreverValoresPadrao>,
    .pagina = wio::CriarPagina,
    .compilar = kit::CompilarCom<wio::Compilar>,
};

DRAVIK_EXPORTS_MODULO(kPacote)
