/*
 * Converts between number texts and values. Real texts first pass through Analisar, which checks
 * the shape and finds the separator, so the conversion itself can use the C locale with that one
 * character replaced. Integers have their own digit loop. The parsers write their output only on
 * success, so a caller's earlier value survives a bad text.
 */
#include "Numeros.h"

#include <cmath>
#include <limits>

#include <QLocale>

namespace {

enum class Forma { Invalido, Inteiro, Decimal, Expoente };

// Shape of a number text, with the separator position (or -1).
Forma Analisar(const QString& t, qsizetype& separador) {
    separador = -1;
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    bool digitos = false;
    // isDigit also accepts digits of other scripts; the limit of 128 keeps only ASCII ones.
    while (i < n && t[i].isDigit() && t[i].unicode() < 128)
        ++i, digitos = true;
    Forma forma = Forma::Inteiro;
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        separador = i++;
        forma = Forma::Decimal;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            ++i, digitos = true;
    }
    // One digit on either side of the separator is enough: ",5" and "5," pass, "," alone does not.
    if (!digitos) return Forma::Invalido;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
        bool exp = false;
        while (i < n && t[i].isDigit() && t[i].unicode() < 128)
            ++i, exp = true;
        if (!exp) return Forma::Invalido;
        forma = Forma::Expoente;
    }
    return i == n ? forma : Forma::Invalido;
}

} // namespace

bool TextoParaReal(const QString& texto, double& valor) {
    qsizetype sep;
    if (Analisar(texto, sep) == Forma::Invalido) return false;
    QString c = texto;
    if (sep >= 0) c[sep] = u'.';
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    // A text such as "1e999" has a valid shape but no finite value.
    if (!ok || !std::isfinite(v)) return false;
    valor = v;
    return true;
}

bool TextoParaFloat(const QString& texto, float& valor) {
    double d;
    if (!TextoParaReal(texto, d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    valor = static_cast<float>(d);
    return true;
}

bool TextoParaInteiro(const QString& texto, int& valor) {
    QString t = texto;
    bool negativo = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negativo = t[0] == u'-';
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(u'$')) {
        base = 16;
        t.remove(0, 1);
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty()) return false;
    long long v = 0;
    for (QChar ch : t) {
        const char16_t u = ch.unicode();
        int d;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        else
            return false;
        v = v * base + d;
        // Stopping here keeps v far from overflow however long the text is.
        if (v > 0x100000000LL) return false;
    }
    if (negativo) v = -v;
    // "$FFFFFFFF" is 4294967295, and less 4294967296 gives -1. With a minus sign the digits are a
    // magnitude, so "-$FFFFFFFF" is refused as out of range.
    if (base == 16 && !negativo && v > std::numeric_limits<int>::max() && v <= 0xFFFFFFFFLL)
        v -= 0x100000000LL; // hex texts name the bit pattern
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
    valor = static_cast<int>(v);
    return true;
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
    // Nine significant digits are enough to restore any single-precision value, but not every
    // double.
    QString t = QLocale::c().toString(valor, 'g', 9);
    // A text with an exponent gets no ",0", which would land after the exponent: 1e10 stays
    // "1e+10", while 2 becomes "2,0".
    if (t.contains(u'e')) return t.replace(u'.', u',');
    if (!t.contains(u'.')) return t + QStringLiteral(",0");
    return t.replace(u'.', u',');
}
