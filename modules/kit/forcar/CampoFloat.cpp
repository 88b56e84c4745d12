/*
 * Keeps the float that was read beside the number the box holds for it, and compares the two to
 * tell whether the user edited the field.
 */
#include "CampoFloat.h"

#include <algorithm>
#include <limits>

#include "NumerosModulo.h"

namespace kit {

CampoFloat::CampoFloat(QWidget* pai) : CampoReal(pai) {
    setRange(-std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    setAlignment(Qt::AlignCenter);
    SetFloat(0);
}

void CampoFloat::SetFloat(float valor) {
    lido_ = valor;
    setValue(static_cast<double>(valor));
    // Read back from the box, which may round what it is given.
    mostrado_ = value();
}

float CampoFloat::Float() {
    interpretText(); // a typed text not yet taken
    return value() == mostrado_ ? lido_ : static_cast<float>(value());
}

void CampoFloat::fixup(QString& texto) const {
    double v;
    // Text that is no number is left unchanged; 17 digits carry a double without loss.
    if (TextoParaReal(texto.trimmed(), v))
        texto = QString::number(std::clamp(v, minimum(), maximum()), 'g', 17);
}

} // namespace kit
