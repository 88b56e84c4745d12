/*
 * Typed numbers pass validate, which rates one outside the limits as unfinished instead of
 * refusing it, and fixup later clamps it: with limits 0 to 100, a typed 250 ends as 100.
 */
#include "EditInteiroCortado.h"

#include <algorithm>

#include "NumerosModulo.h"

namespace kit {

EditInteiroCortado::EditInteiroCortado(QWidget* dono) : QSpinBox(dono) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State EditInteiroCortado::validate(QString& texto, int& posicao) const {
    qint64 v;
    if (TextoParaInteiro(texto, v))
        return v >= minimum() && v <= maximum() ? QValidator::Acceptable : QValidator::Intermediate;
    // Text that does not parse as an integer keeps the base class's rules.
    return QSpinBox::validate(texto, posicao);
}

void EditInteiroCortado::fixup(QString& texto) const {
    qint64 v;
    if (TextoParaInteiro(texto, v))
        texto = QString::number(std::clamp<qint64>(v, minimum(), maximum()));
    else
        QSpinBox::fixup(texto);
}

} // namespace kit
