/*
 * A button that wears its colour as its background and, when clicked, offers another through
 * ServicosDialogo.
 */
#include "PainelCor.h"

#include "ServicosDialogo.h"
#include "diagram/TelaQt.h"

PainelCor::PainelCor(QWidget* pai) : QPushButton(pai) {
    setMinimumSize(48, 20);
    connect(this, &QPushButton::clicked, this, [this] { pfCorClick(); });
    SetCor(0);
}

void PainelCor::SetCor(int cor) {
    cor_ = cor;
    // A negative colour shows as white, while cor_ keeps the negative value.
    const QColor c = cor < 0 ? QColor(Qt::white) : dgr::CorQt(cor);
    setStyleSheet(QStringLiteral("background-color: %1; border: 1px solid gray;").arg(c.name()));
}

void PainelCor::pfCorClick() {
    QColor c = cor_ < 0 ? QColor(Qt::white) : dgr::CorQt(cor_);
    if (ServicosDialogo::escolherCor(c, this)) SetCor(dgr::CorPlataforma(c));
}
