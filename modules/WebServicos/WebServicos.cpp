// The HTTP POST module package: the contract's exports over the module's rules and page. Nothing
// leaves an export as an exception.

#include "CopiaTabela.h"
#include "ExportsPacote.h"
#include "ModuloWEBS.h"
#include "TFrPropertyEditorWEBS_POST.h"

constexpr kit::Pacote kPacote{
    .identidade = webs::kIdentidade,
    .valoresPadrao = kit::PadraoCom<webs::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<webs::TFrPropertyEditorWEBS_POST>,
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto* globais) {
            if (!webs::Compilar(blocos, codigo, erros))
                return false;
            kit::SalvarCopiaTabela(globais, QString::fromLatin1(webs::kCopiaTabela), codigo, erros);
            return true;
        },
};

DRAVIK_EXPORTS_MODULO(kPacote)
