/*
 * Keeps a colour number and paints the button with it through a style sheet; a click asks the
 * dialog service for a new one.
 */
#include "PainelCor.h"

#include "ServicoDialogos.h"
#include "diagram/TelaQt.h"

PainelCor::PainelCor(QWidget* pai) : QPushButton(pai) {
    setMinimumSize(48, 20);
    connect(this, &QPushButton::clicked, this, [this] { pfCorClick(); });
    SetCor(0);
}

void PainelCor::SetCor(int cor) {
    cor_ = cor;
    // A negative colour is painted white, yet cor_ keeps the negative number for Cor().
    const QColor c = cor < 0 ? QColor(Qt::white) : dgr::CorQt(cor);
    setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

void PainelCor::pfCorClick() {
    // No colour (negative) starts the dialog at white.
    if (const auto c = Dialogos().EscolherCor(this, cor_ < 0 ? 0xFFFFFF : cor_))
        SetCor(*c);
}
