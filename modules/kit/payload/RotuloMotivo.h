#pragma once

// The line that says why a payload shows no text, above where its text would be: hidden until it
// has something to say.

#include <QLabel>
#include <QString>

namespace payload {

inline QLabel* RotuloMotivo() {
    auto* rotulo = new QLabel;
    rotulo->setObjectName(QStringLiteral("motivoPayload"));
    rotulo->setWordWrap(true);
    rotulo->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rotulo->setStyleSheet(QStringLiteral("color: #b00000;"));
    rotulo->hide();
    return rotulo;
}

} // namespace payload
