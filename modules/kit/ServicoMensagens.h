#pragma once

// Message boxes of the module packages' pages and dialogs. They go through the program's dialog
// service when it has one (PonteDialogos.h); without it a plain message box is shown, and without
// a graphical application nothing. Tests answer through that bridge.

#include <QString>

#include "PonteDialogos.h"

class QWidget;

namespace kit {

using Icone = ponte_dialogos::Icone;

// Answers the standard button pressed (QMessageBox::Ok for "OK").
int MostrarMensagem(QWidget* dono, Icone icone, const QString& titulo, const QString& texto,
                    const QString& detalhe = {});

} // namespace kit
