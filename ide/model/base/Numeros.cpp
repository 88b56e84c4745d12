#include "Numeros.h"

#include <cmath>
#include <limits>

#include <QLocale>

#include "TextoInteiro.h"

namespace {

std::u16string_view Utf16(const QString& t) {
    return {reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size())};
}

enum class Forma { Invalido, Inteiro, Decimal, Expoente };

// Shape of a number text, with the separator position (or -1).
Forma Analisar(const QString& t, qsizetype& separador) {
    separador = -1;
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digitos = false;
    while (i < n && t[i].isDigit() && t[i].unicode() < 128)
        ++i, digitos = true;
    Forma forma = Forma::Inteiro;
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        separador = i++;
        forma = Forma::Decimal;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            ++i, digitos = true;
    }
    if (!digitos)
        return Forma::Invalido;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        bool exp = false;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            ++i, exp = true;
        if (!exp)
            return Forma::Invalido;
        forma = Forma::Expoente;
    }
    return i == n ? forma : Forma::Invalido;
}

} // namespace

bool TextoParaReal(const QString& texto, double& valor) {
    qsizetype sep;
    if (Analisar(texto, sep) == Forma::Invalido)
        return false;
    QString c = texto;
    if (sep >= 0)
        c[sep] = u'.';
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

bool TextoParaFloat(const QString& texto, float& valor) {
    double d;
    if (!TextoParaReal(texto, d) || std::fabs(d) > std::numeric_limits<float>::max())
        return false;
    valor = static_cast<float>(d);
    return true;
}

bool TextoParaInteiro(const QString& texto, int& valor) {
    const auto v = ValorInteiroTipo(texto, tvS32);
    if (!v)
        return false;
    valor = static_cast<int>(*v);
    return true;
}

bool TextoParaInteiro64(const QString& texto, qint64& valor) {
    std::int64_t v = 0;
    if (!LerInteiro(Utf16(texto), v))
        return false;
    valor = v;
    return true;
}

bool TextoParaInteiroTipo(const QString& texto, int tipo, qint64& valor) {
    std::int64_t v = 0;
    if (!LerInteiroTipoVar(Utf16(texto), tipo, v))
        return false;
    valor = v;
    return true;
}

std::optional<qint64> ValorInteiroTipo(const QString& texto, int tipo) {
    const auto v = ValorInteiroTipoVar(Utf16(texto), tipo);
    if (!v)
        return std::nullopt;
    return qint64{*v};
}

QString AjustarValorFloat(const QString& texto) {
    qsizetype sep;
    switch (Analisar(texto, sep)) {
    case Forma::Inteiro:
        return texto + QStringLiteral(",0");
    case Forma::Decimal: {
        QString r = texto;
        r[sep] = u',';
        return r;
    }
    default:
        return texto;
    }
}

QString RealParaTexto(double valor) {
    QString t = QLocale::c().toString(valor, 'g', 9);
    if (t.contains(u'e'))
        return t.replace(u'.', u',');
    if (!t.contains(u'.'))
        return t + QStringLiteral(",0");
    return t.replace(u'.', u',');
}
