// The Modbus master module package: the contract's exports over the module's rules and table.
// Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloMDBM.h"
#include "TFrameMDBMMainEditor.h"
#include "TFrameMDBMPropertyEditor.h"

namespace {

constexpr kit::Pacote kPacote{
    .info =
        [] {
            return kit::InfoModulo{QString::fromLatin1(mdbm::kId), QString::fromLatin1(mdbm::kDescricao),
                                   mdbm::kFlags};
        },
    .versao = mdbm::kVersao,
    .valoresPadrao = [](auto& bloco, auto*) { mdbm::EscreverValoresPadrao(bloco); },
    .pagina = [](auto* bloco, QWidget* dono, auto*) -> TFrameModuloGenerico* {
        return new mdbm::TFrameMDBMPropertyEditor(dono, bloco);
    },
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new mdbm::TFrameMDBMMainEditor(blocos, aoModificar, dono);
    },
    .compilar = [](auto& blocos, auto& codigo, auto& erros,
                   auto*) { return mdbm::Compilar(blocos, codigo, erros); },
    .prefixoErros = "MDBM: ",
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
