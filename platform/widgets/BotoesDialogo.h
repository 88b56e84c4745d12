#pragma once

// The button row of a dialog: a QDialogButtonBox whose buttons keep the order the dialog
// has always shown them in, whatever the desktop's convention (the box alone would reorder them by
// role on each desktop).

class QDialogButtonBox;
class QWidget;

namespace widgets {

enum class OrdemBotoes {
    // Cancelar (the rejecting button) left of the accepting one.
    CancelarPrimeiro,
    // The accepting button left of Cancelar.
    AceitarPrimeiro,
};

// An empty row; add the buttons with their roles.
QDialogButtonBox* BotoesDialogo(OrdemBotoes ordem, QWidget* dono = nullptr);

} // namespace widgets
