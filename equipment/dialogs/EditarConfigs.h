#pragma once

// The configuration dialog of a package, as `_EditConfigs` runs it. No Qt in this header: the
// package's export unit includes it.

#include <cstdint>

#include "Registro.h"
#include "TabelaDialogo.h"

class QWidget;

namespace equip::dialogo {

// Opens the model's dialog modally over `dono` on the block of the version, already checked to
// be supported and of the version's size. A block that fails its CRC check is reported and the
// defaults in `registro` are shown. Answers true after "Salvar", with the block rewritten from the
// dialog; false after "Cancelar", with the block untouched. The dialog is gone when it returns.
// Without a graphical application there is no dialog: false, block untouched.
bool Editar(QWidget* dono, int versao, std::uint8_t* bloco, std::size_t tamanho, Registro& registro,
            const dlg::Dialogo& dialogo);

// The message a model shows whenever a block it reads fails its CRC check (none for most models).
void AvisarErroCrc(const Modelo& m);

} // namespace equip::dialogo
