#pragma once

#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

// The OK / Cancelar / Aplicar row of the shapes' property dialogs.
struct BotoesPropriedade {
    QPushButton* ok;
    QPushButton* cancelar;
    QPushButton* aplicar;
};

// Adds the row at the end of `destino`. OK closes the dialog only when `aplicar` accepts the values,
// so a refused value keeps the dialog open with what the user typed.
BotoesPropriedade CriarBotoesPropriedade(QDialog* dialogo, QBoxLayout* destino,
                                         std::function<bool()> aplicar);
