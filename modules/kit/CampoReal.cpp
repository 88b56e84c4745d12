/*
 * Edits a real number while keeping the stored text it was loaded from. SetTextoArmazenado records
 * text and value together, and TextoArmazenado returns that text unchanged until the value
 * differs, so an untouched field loses no precision. Display decimals affect only the picture, not
 * the value held.
 */
#include "CampoReal.h"

#include <QLineEdit>

#include <algorithm>
#include <limits>

#include "NumerosModulo.h"

namespace kit {

namespace {

// Beyond a float's useful digits, so setValue rounds nothing a user could have stored.
constexpr int kCasasInternas = 9;
constexpr double kLimite = 1e12;

} // namespace

CampoReal::CampoReal(QWidget* pai)
    : QDoubleSpinBox(pai), minimoDigitado_(-std::numeric_limits<double>::infinity()) {
    setDecimals(kCasasInternas);
    setRange(-kLimite, kLimite);
    setValue(0);
    setAlignment(Qt::AlignRight);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { Sair(); });
}

void CampoReal::SetMinimoDigitado(double minimo) {
    minimoDigitado_ = minimo;
}

// The typed minimum applies only to a changed value; a loaded one below it stands.
double CampoReal::Digitado() const {
    const double v = value();
    if (!Alterado())
        return v;
    return v < minimoDigitado_ ? minimoDigitado_ : v;
}

void CampoReal::Sair() {
    const double v = Digitado();
    if (v != value())
        setValue(v);
}

void CampoReal::SetCasas(int casas) {
    casas_ = casas;
    lineEdit()->setText(textFromValue(value()));
}

bool CampoReal::Alterado() const {
    return !temLido_ || value() != valorLido_;
}

QString CampoReal::TextoArmazenado() const {
    if (!Alterado())
        return lido_;
    return kit::RealParaTexto(Digitado());
}

bool CampoReal::SetTextoArmazenado(const QString& texto) {
    double v;
    if (!kit::TextoParaReal(texto.trimmed(), v))
        return false;
    setValue(v);
    lido_ = texto;
    // Read back after setValue, which rounds and clamps; comparing with the parsed number could
    // report an untouched field as altered.
    valorLido_ = value();
    temLido_ = true;
    return true;
}

QString CampoReal::textFromValue(double valor) const {
    return QString::number(valor, 'f', casas_).replace(u'.', u',');
}

// With one decimal, 1.26 shows as "1,3"; reading "1,3" back must return 1.26, not 1.3. Unparsable
// text keeps the current value.
double CampoReal::valueFromText(const QString& texto) const {
    // The text as shown for the value held: the value, not its rounded picture.
    if (texto == textFromValue(value()))
        return value();
    double v = 0;
    return kit::TextoParaReal(texto.trimmed(), v) ? v : value();
}

// Out-of-range numbers stay Intermediate so typing can go on; fixup then clamps them.
QValidator::State CampoReal::validate(QString& texto, int&) const {
    double v;
    if (kit::TextoParaReal(texto.trimmed(), v))
        return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
    for (QChar c : texto)
        if (!c.isDigit() && c != u',' && c != u'.' && c != u'-' && c != u'+' && c != u' ')
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void CampoReal::fixup(QString& texto) const {
    double v;
    if (kit::TextoParaReal(texto.trimmed(), v))
        texto = textFromValue(std::clamp(v, minimum(), maximum()));
}

} // namespace kit
