#include "CampoReal.h"

#include <QLineEdit>

#include "NumerosModulo.h"

namespace kit {

namespace {

// Beyond a float's useful digits, so setValue rounds nothing a user could have stored.
constexpr int kCasasInternas = 9;
constexpr double kLimite = 1e12;

} // namespace

CampoReal::CampoReal(QWidget* pai) : QDoubleSpinBox(pai) {
    setDecimals(kCasasInternas);
    setRange(-kLimite, kLimite);
    setValue(0);
    setAlignment(Qt::AlignRight);
}

void CampoReal::SetCasas(int casas) {
    casas_ = casas;
    lineEdit()->setText(textFromValue(value()));
}

QString CampoReal::TextoArmazenado() const {
    return kit::RealParaTexto(value());
}

bool CampoReal::SetTextoArmazenado(const QString& texto) {
    double v;
    if (!kit::TextoParaReal(texto.trimmed(), v))
        return false;
    setValue(v);
    return true;
}

QString CampoReal::textFromValue(double valor) const {
    return QString::number(valor, 'f', casas_).replace(u'.', u',');
}

double CampoReal::valueFromText(const QString& texto) const {
    // The text as shown for the value held: the value, not its rounded picture.
    if (texto == textFromValue(value()))
        return value();
    double v = 0;
    return kit::TextoParaReal(texto.trimmed(), v) ? v : value();
}

QValidator::State CampoReal::validate(QString& texto, int&) const {
    double v;
    if (kit::TextoParaReal(texto.trimmed(), v))
        return v < minimum() || v > maximum() ? QValidator::Intermediate : QValidator::Acceptable;
    for (QChar c : texto)
        if (!c.isDigit() && c != u',' && c != u'.' && c != u'-' && c != u'+' && c != u' ')
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

} // namespace kit
