#pragma once

#include <QString>

#include "EditInteiroCortado.h"
#include "InteiroLido.h"

class QSpinBox;

namespace sms {

// A whole-number field of a page with the limits the build accepts. A stored number beyond them is
// shown as it is (the field's limits widen to it) and refused at OK with the limits, so the page
// never shows one value while the block keeps another.
class InteiroNaFaixa {
public:
    InteiroNaFaixa(QSpinBox* campo, const QString& rotulo, int minimo, int maximo);

    // The stored text into the field; one that is no whole number leaves the field at its lowest
    // value, which OK then stores.
    void Carregar(const QString& texto);
    // The text to store, or false with the message that says the limits.
    bool Texto(QString& texto, QString& erro) const;

private:
    QSpinBox* campo_;
    QString rotulo_;
    int minimo_;
    int maximo_;
    kit::InteiroLido lido_;
};

} // namespace sms
