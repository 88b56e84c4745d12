/*
 * Pairs the text read with the value the field then held, so "007" is returned while the field
 * shows 7, even after edits that came back to 7.
 */
#include "InteiroLido.h"

#include <QSpinBox>

namespace kit {

void InteiroLido::Guardar(const QSpinBox* campo, const QString& texto) {
    texto_ = texto;
    valor_ = campo->value();
    lido_ = true;
}

bool InteiroLido::Alterado(const QSpinBox* campo) const {
    return !lido_ || campo->value() != valor_;
}

QString InteiroLido::Texto(const QSpinBox* campo, const QString& novo) const {
    return Alterado(campo) ? novo : texto_;
}

QString InteiroLido::Texto(const QSpinBox* campo) const {
    return Texto(campo, QString::number(campo->value()));
}

} // namespace kit
