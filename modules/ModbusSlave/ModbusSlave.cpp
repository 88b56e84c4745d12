// The Modbus slave module package: the contract's exports over the module's rules, table and
// dialogs. Nothing leaves an export as an exception.

#include <cstdint>

#include "CopiaTabela.h"
#include "ExportsPacote.h"
#include "ModuloMDBS.h"
#include "TFormMDBSDebug.h"
#include "TFrameMDBSMainEditor.h"
#include "TFrameMDBSPropertyEditor.h"

namespace {

// The next register address handed to a new block, for the whole run of the program.
std::uint16_t proximoEndereco = 0;

constexpr kit::Pacote kPacote{
    .identidade = mdbs::kIdentidade,
    .valoresPadrao = [](auto& bloco, auto*) { mdbs::EscreverValoresPadrao(bloco, proximoEndereco); },
    .pagina = kit::PaginaDe<mdbs::TFrameMDBSPropertyEditor>,
    .editorPrincipal = [](auto* blocos, QWidget* dono, auto* aoModificar, auto*) -> QWidget* {
        return new mdbs::TFrameMDBSMainEditor(blocos, aoModificar, dono);
    },
    .compilar =
        [](auto& blocos, auto& codigo, auto& erros, auto* globais) {
            const bool ok = mdbs::Compilar(blocos, codigo, erros);
            kit::SalvarCopiaTabela(globais, QStringLiteral("__mdbs_table.src"), codigo, erros);
            return ok;
        },
    .dialogoDebug =
        [](auto& debug, auto& bloco, QWidget* principal) {
            if (const mdbs::DialogoDebug* d = mdbs::DialogoDoBloco(bloco)) {
                mdbs::TFormMDBSDebug dialogo(principal, &debug, *d);
                dialogo.exec();
            }
        },
    .forcado = mdbs::BlocoForcado,
};

} // namespace

DRAVIK_EXPORTS_MODULO(kPacote)
DRAVIK_EXPORTS_MODULO_DEBUG(kPacote)
