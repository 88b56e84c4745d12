#include "EditInteiroCortado.h"

#include <algorithm>

namespace widgets {

namespace {

enum class Lido { Nada, Parcial, Numero };

// Optional sign and ASCII digits, blanks around them allowed, without the field's prefix and
// suffix (" ms") where they still stand; a number beyond what a double holds exactly saturates,
// which is all a crop needs.
Lido Ler(QString texto, const QString& prefixo, const QString& sufixo, double& valor) {
    if (!prefixo.isEmpty() && texto.startsWith(prefixo))
        texto.remove(0, prefixo.size());
    if (!sufixo.isEmpty() && texto.endsWith(sufixo))
        texto.chop(sufixo.size());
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

// The one text of a whole number in these fields, the one Ler reads: sign and ASCII digits, never
// the locale's group separators or digits.
QString Texto(double valor) {
    return QString::number(valor == 0 ? 0.0 : valor, 'f', 0);
}

template <class Campo> double Valor(const Campo& campo, const QString& texto) {
    double v = 0;
    return Ler(texto, campo.prefix(), campo.suffix(), v) == Lido::Numero ? v : campo.value();
}

template <class Campo> QValidator::State Validar(const Campo& campo, const QString& texto) {
    double v = 0;
    switch (Ler(texto, campo.prefix(), campo.suffix(), v)) {
    case Lido::Nada:
        return QValidator::Invalid;
    case Lido::Parcial:
        return QValidator::Intermediate;
    case Lido::Numero:
        break;
    }
    return v >= campo.minimum() && v <= campo.maximum() ? QValidator::Acceptable : QValidator::Intermediate;
}

template <class Campo> void Cortar(const Campo& campo, QString& texto) {
    double v = 0;
    if (Ler(texto, campo.prefix(), campo.suffix(), v) == Lido::Numero)
        texto =
            campo.prefix() + Texto(std::clamp<double>(v, campo.minimum(), campo.maximum())) + campo.suffix();
}

} // namespace

EditInteiroCortado::EditInteiroCortado(QWidget* dono) : QSpinBox(dono) {
    // A number is cropped by fixup; an empty field gets its old value back.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State EditInteiroCortado::validate(QString& texto, int&) const {
    return Validar(*this, texto);
}

QString EditInteiroCortado::textFromValue(int valor) const {
    return Texto(valor);
}

int EditInteiroCortado::valueFromText(const QString& texto) const {
    return static_cast<int>(std::clamp<double>(Valor(*this, texto), minimum(), maximum()));
}

void EditInteiroCortado::fixup(QString& texto) const {
    Cortar(*this, texto);
}

EditInteiroLongoCortado::EditInteiroLongoCortado(QWidget* dono) : QDoubleSpinBox(dono) {
    setDecimals(0);
    // A number is cropped by fixup; an empty field gets its old value back.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State EditInteiroLongoCortado::validate(QString& texto, int&) const {
    return Validar(*this, texto);
}

QString EditInteiroLongoCortado::textFromValue(double valor) const {
    return Texto(valor);
}

double EditInteiroLongoCortado::valueFromText(const QString& texto) const {
    return std::clamp(Valor(*this, texto), minimum(), maximum());
}

void EditInteiroLongoCortado::fixup(QString& texto) const {
    Cortar(*this, texto);
}

} // namespace widgets
