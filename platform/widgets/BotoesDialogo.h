#pragma once

// The button row of a dialog: a QDialogButtonBox whose buttons keep the order the dialog has always
// shown them in, whatever the desktop's convention (the box alone would reorder them by role on
// each desktop). The row belongs to its dialog from the start: a button made the default before
// it belongs to a dialog is never recorded by it, and Enter would take another button.

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QString>

class QDialog;

namespace widgets {

// A style that answers the button boxes' layout question with one convention, everything else as
// the program's style.
class LayoutBotoesFixo : public QProxyStyle {
public:
    explicit LayoutBotoesFixo(QDialogButtonBox::ButtonLayout layout) : layout_(layout) {}

    int styleHint(StyleHint dica, const QStyleOption* opcao, const QWidget* widget,
                  QStyleHintReturn* retorno) const override;

private:
    QDialogButtonBox::ButtonLayout layout_;
};

enum class OrdemBotoes {
    // Cancelar (the rejecting button) left of the accepting one, both at the right.
    CancelarPrimeiro,
    // Cancelar at the left edge, the accepting button at the right edge.
    CancelarAEsquerda,
    // The accepting button, then Cancelar, then Aplicar; a help button at the far right.
    AceitarPrimeiro,
    // The accepting button, then Aplicar, then Cancelar; a help button at the far left.
    AplicarAntesDeCancelar,
};

// An empty row of `dialogo`; add the buttons with their roles, then place the row in a layout.
QDialogButtonBox* BotoesDialogo(OrdemBotoes ordem, QDialog* dialogo);

// The usual row: the accepting button, the dialog's default, and "Cancelar".
struct AceitarCancelar {
    QDialogButtonBox* caixa;
    QPushButton* aceitar;
    QPushButton* cancelar;
};
AceitarCancelar BotoesAceitarCancelar(OrdemBotoes ordem, QDialog* dialogo,
                                      const QString& aceitar = QStringLiteral("OK"));

// Escape in `dialogo` presses `cancelar`, so it closes with that button's result, not the plain
// rejection a dialog gives Escape.
void EscapePressiona(QDialog* dialogo, QAbstractButton* cancelar);

} // namespace widgets
