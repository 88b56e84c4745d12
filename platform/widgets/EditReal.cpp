/*
 * Holds a real number together with the text it was read from, so that leaving the value alone
 * writes that very text back. SetTextoArmazenado records the text and the value it gave; Alterado
 * compares the present value with that one, and TextoArmazenado and Digitado both decide by it.
 * The spin box's virtual methods turn text into value and back while the user types, and
 * editingFinished leads to Sair, which applies the lowest typed value.
 */
#include "EditReal.h"

#include <QLineEdit>

#include <algorithm>
#include <charconv>
#include <limits>

#include "TextoReal.h"

namespace widgets {

namespace {

// Beyond a float's useful digits, so setValue rounds nothing a user could have stored.
constexpr int kCasasInternas = 9;
constexpr double kLimite = 1e12;

bool Ler(const QString& texto, double& valor) {
    return LerReal({reinterpret_cast<const char16_t*>(texto.utf16()), static_cast<std::size_t>(texto.size())},
                   valor);
}

QString Escrever(double valor) {
    return QString::fromStdString(EscreverReal(valor));
}

} // namespace

EditReal::EditReal(QWidget* pai)
    : QDoubleSpinBox(pai), minimoDigitado_(-std::numeric_limits<double>::infinity()) {
    setDecimals(kCasasInternas);
    setRange(-kLimite, kLimite);
    setValue(0);
    setAlignment(Qt::AlignRight);
    connect(this, &QAbstractSpinBox::editingFinished, this, [this] { Sair(); });
}

void EditReal::SetMinimoDigitado(double minimo) {
    minimoDigitado_ = minimo;
}

double EditReal::Digitado() const {
    const double v = value();
    if (!Alterado())
        return v;
    return v < minimoDigitado_ ? minimoDigitado_ : v;
}

void EditReal::Sair() {
    const double v = Digitado();
    if (v != value())
        setValue(v);
}

// casas_ changes before the text is rewritten, so valueFromText finds the text equal to the
// picture of the held value and keeps that value: 22.35 shown as 22,4 stays 22.35.
void EditReal::SetCasas(int casas) {
    casas_ = casas;
    lineEdit()->setText(textFromValue(value()));
}

bool EditReal::Alterado() const {
    return !temLido_ || value() != valorLido_;
}

QString EditReal::TextoArmazenado() const {
    if (!Alterado())
        return lido_;
    return Escrever(Digitado());
}

bool EditReal::SetTextoArmazenado(const QString& texto) {
    double v;
    if (!Ler(texto.trimmed(), v))
        return false;
    setValue(v);
    lido_ = texto;
    // Read back instead of taken from v, because setValue rounds to nine decimals and crops to the
    // range. Compared with v itself, 0.12345678949 would count as changed at once.
    valorLido_ = value();
    temLido_ = true;
    return true;
}

QString EditReal::textFromValue(double valor) const {
    return QString::number(valor, 'f', casas_).replace(u'.', u',');
}

double EditReal::valueFromText(const QString& texto) const {
    // The text as shown for the value held: the value, not its rounded picture.
    if (texto == textFromValue(value()))
        return value();
    double v = 0;
    return Ler(texto.trimmed(), v) ? v : value();
}

QValidator::State EditReal::validate(QString& texto, int&) const {
    double v;
    // A number outside the range stays Intermediate, so typing can go on and fixup can crop it:
    // with a maximum of 100 and one decimal, 250 becomes 100,0.
    if (Ler(texto.trimmed(), v))
        return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
    for (QChar c : texto)
        if (!c.isDigit() && c != u',' && c != u'.' && c != u'-' && c != u'+' && c != u' ')
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void EditReal::fixup(QString& texto) const {
    double v;
    if (Ler(texto.trimmed(), v))
        texto = textFromValue(std::clamp(v, minimum(), maximum()));
}

} // namespace widgets
