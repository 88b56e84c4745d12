// The Modbus master module package: the contract's exports over the module's rules and table.
// Nothing leaves an export as an exception.

#include "ExportsPacote.h"
#include "ModuloMDBM.h"
#include "TFrameMDBMMainEditor.h"
#include "TFrameMDBMPropertyEditor.h"

constexpr kit::Pacote kPacote{
    .identidade = mdbm::kIdentidade,
    .valoresPadrao = kit::PadraoCom<mdbm::EscreverValoresPadrao>,
    .pagina = kit::PaginaDe<mdbm::TFrameMDBMPropertyEditor>,
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new mdbm::TFrameMDBMMainEditor(blocos, aoModificar, dono);
    },
    .compilar = kit::CompilarCom<mdbm::Compilar>,
    .prefixoErros = "MDBM: ",
};

DRAVIK_EXPORTS_MODULO(kPacote)
