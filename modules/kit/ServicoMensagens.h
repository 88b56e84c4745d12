#pragma once

// Message boxes of the module packages' pages and dialogs, shown as every package shows them
// (MensagemPacote.h): through the program's dialog service, else a plain box. Tests answer through
// that bridge.

#include <QString>

#include "PonteDialogos.h"

class QWidget;

namespace kit {

using Icone = ponte_dialogos::Icone;

// Answers the standard button pressed (QMessageBox::Ok for "OK").
int MostrarMensagem(QWidget* dono, Icone icone, const QString& titulo, const QString& texto,
                    const QString& detalhe = {});

} // namespace kit
