// The web I/O module package: the contract's exports over the module's rules and pages. Nothing
// leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloWIO.h"
#include "TFrameWIO_PropertyEditorAI.h"
#include "TFrameWIO_PropertyEditorAO.h"
#include "TFrameWIO_PropertyEditorBI.h"
#include "TFrameWIO_PropertyEditorBO.h"

namespace wio {
namespace {

TFrameModuloGenerico* CriarPagina(LeituraEscritaModuloGenerica* bloco, QWidget* dono) {
    const TipoPonto* tipo = TipoDoBloco(*bloco);
    if (tipo == nullptr)
        return nullptr;
    switch (FamiliaDe(*tipo)) {
    case Familia::BI:
        return new TFrameWIO_PropertyEditorBI(bloco, dono);
    case Familia::AIF:
    case Familia::AII:
        return new TFrameWIO_PropertyEditorAI(bloco, dono);
    case Familia::BO:
        return new TFrameWIO_PropertyEditorBO(bloco, dono);
    case Familia::AOF:
    case Familia::AOI:
        return new TFrameWIO_PropertyEditorAO(bloco, dono);
    }
    return nullptr;
}

} // namespace
} // namespace wio

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(wio::kId), QString::fromUtf8(wio::kDescricao),
                                   wio::kFlags};
        },
    .versao = wio::kVersao,
    .valoresPadrao = [](auto& bloco, auto* globais) { wio::EscreverValoresPadrao(bloco, globais); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return wio::CriarPagina(bloco, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return wio::Compilar(blocos, codigo, erros); },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
