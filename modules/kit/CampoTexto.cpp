/*
 * Widens the line edit's maximum length before setting a stored text, since QLineEdit truncates to
 * it.
 */
#include "CampoTexto.h"

#include <algorithm>

namespace kit {

CampoTexto::CampoTexto(int limite, QWidget* pai) : QLineEdit(pai), limite_(limite) {
    setMaxLength(limite_);
}

void CampoTexto::SetTextoGuardado(const QString& texto) {
    setMaxLength(std::max<int>(limite_, static_cast<int>(texto.size())));
    setText(texto);
}

} // namespace kit
