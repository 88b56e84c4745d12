// The HTTP POST module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "CopiaTabela.h"
#include "ExportsPacote.h"
#include "ModuloWEBS.h"
#include "TFrPropertyEditorWEBS_POST.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{webs::Modulo(), QString::fromLatin1(webs::kDescricao), webs::kFlags};
        },
    .versao = webs::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { webs::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return webs::TFrPropertyEditorWEBS_POST::Criar(bloco, dono);
    },
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto* globais) {
            if (!webs::Compilar(blocos, codigo, erros))
                return false;
            kit::SalvarCopiaTabela(globais, QString::fromLatin1(webs::kCopiaTabela), codigo);
            return true;
        },
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
