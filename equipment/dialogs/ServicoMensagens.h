#pragma once

// Message boxes of the packages' dialogs. They go through the program's dialog service when it
// has one (the bridge of PonteDialogos.h). Without it, a plain message box is shown; without a
// graphical application, nothing. Tests answer through that bridge.

#include <string>

#include "PonteDialogos.h"

class QWidget;

namespace equip::dialogo {

using Icone = ponte_dialogos::Icone;

// Answers the standard button pressed (1024 for "OK").
int MostrarMensagem(QWidget* dono, Icone icone, const std::string& titulo, const std::string& texto,
                    const std::string& detalhe = {});

} // namespace equip::dialogo
