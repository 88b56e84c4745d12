#include "EditInteiroCortado.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace widgets {

namespace {

enum class Lido { Nada, Parcial, Numero };

// Optional sign and ASCII digits, blanks around them allowed; a number beyond what a double holds
// exactly saturates, which is all a crop needs.
Lido Ler(const QString& texto, double& valor) {
    const QString t = texto.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+'))
        negativo = t[i++] == u'-';
    if (i == t.size())
        return Lido::Parcial;
    constexpr double kTeto = 1e18;
    double v = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return Lido::Nada;
        v = std::min(kTeto, v * 10 + (c - u'0'));
    }
    valor = negativo ? -v : v;
    return Lido::Numero;
}

QValidator::State Validar(const QString& texto, double minimo, double maximo) {
    double v = 0;
    switch (Ler(texto, v)) {
    case Lido::Nada:
        return QValidator::Invalid;
    case Lido::Parcial:
        return QValidator::Intermediate;
    case Lido::Numero:
        break;
    }
    return v >= minimo && v <= maximo ? QValidator::Acceptable : QValidator::Intermediate;
}

void Cortar(QString& texto, double minimo, double maximo) {
    double v = 0;
    if (Ler(texto, v) == Lido::Numero)
        texto = QString::number(std::clamp(v, minimo, maximo), 'f', 0);
}

} // namespace

EditInteiroCortado::EditInteiroCortado(QWidget* dono) : QSpinBox(dono) {
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State EditInteiroCortado::validate(QString& texto, int&) const {
    return Validar(texto, minimum(), maximum());
}

void EditInteiroCortado::fixup(QString& texto) const {
    Cortar(texto, minimum(), maximum());
}

EditInteiroLongoCortado::EditInteiroLongoCortado(QWidget* dono) : QDoubleSpinBox(dono) {
    // Digits only, never the locale's group separators.
    setLocale(QLocale::c());
    setDecimals(0);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

QValidator::State EditInteiroLongoCortado::validate(QString& texto, int&) const {
    return Validar(texto, minimum(), maximum());
}

void EditInteiroLongoCortado::fixup(QString& texto) const {
    Cortar(texto, minimum(), maximum());
}

} // namespace widgets
