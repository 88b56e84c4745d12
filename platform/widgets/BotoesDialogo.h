#pragma once

// The button row of a dialog: a QDialogButtonBox whose buttons keep the order the dialog has always
// shown them in, whatever the desktop's convention (the box alone would reorder them by role on
// each desktop).

#include <QDialogButtonBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QString>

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
    // Cancelar (the rejecting button) left of the accepting one.
    CancelarPrimeiro,
    // The accepting button, then Cancelar, then Aplicar; a help button at the far right.
    AceitarPrimeiro,
    // The accepting button, then Aplicar, then Cancelar; a help button at the far left.
    AplicarAntesDeCancelar,
};

// An empty row; add the buttons with their roles.
QDialogButtonBox* BotoesDialogo(OrdemBotoes ordem, QWidget* dono = nullptr);

// The usual row: the accepting button, the dialog's default, and "Cancelar".
struct AceitarCancelar {
    QDialogButtonBox* caixa;
    QPushButton* aceitar;
    QPushButton* cancelar;
};
AceitarCancelar BotoesAceitarCancelar(OrdemBotoes ordem, const QString& aceitar = QStringLiteral("OK"),
                                      QWidget* dono = nullptr);

} // namespace widgets
