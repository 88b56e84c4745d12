/*
 * Converts between number texts and values without consulting the machine's locale. Reading hands
 * a UTF-16 view of the string to shared parsers, with the range check layered on the plain integer
 * reader; writing offers a shortest form, a form of 15 significant digits and one of six decimals.
 */
#include "NumerosModulo.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include <QLocale>

#include "TextoInteiro.h"
#include "TextoReal.h"

namespace kit {

namespace {

// The view borrows the string's storage, so it is valid only while that string lives unchanged.
std::u16string_view Utf16(const QString& t) {
    return {reinterpret_cast<const char16_t*>(t.utf16()), static_cast<std::size_t>(t.size())};
}

} // namespace

bool TextoParaReal(const QString& texto, double& valor) {
    return LerReal(Utf16(texto), valor);
}

bool TextoParaFloat(const QString& texto, float& valor) {
    return LerFloat(Utf16(texto), valor);
}

bool TextoParaInteiro(const QString& texto, qint64& valor) {
    const QString t = texto.trimmed();
    // A separate variable, because std::int64_t and qint64 can be different types (long and long
    // long), and a reference to one does not bind to the other.
    std::int64_t v = 0;
    if (!LerInteiro(Utf16(t), v, false))
        return false;
    valor = v;
    return true;
}

bool TextoParaInteiroEntre(const QString& texto, qint64 minimo, qint64 maximo, qint64& valor) {
    qint64 v;
    if (!TextoParaInteiro(texto, v) || v < minimo || v > maximo)
        return false;
    valor = v;
    return true;
}

QString RealParaTexto(double valor) {
    if (!std::isfinite(valor))
        return QLocale::c().toString(valor);
    // The shortest fixed text that reads back as the same value: no exponent, nothing rounded.
    return QString::fromStdString(EscreverReal(valor));
}

QString TextoFloatGeral(double valor) {
    // Also catches negative zero, which is written without its sign.
    if (valor == 0)
        return QStringLiteral("0");
    if (std::isnan(valor))
        return QStringLiteral("NAN");
    if (std::isinf(valor))
        return valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // d.dddddddddddddde±x: 15 significant digits, rounded once.
    char buf[64];
    // One digit plus 14 decimals make the 15: 1234.5 gives 1.23450000000000e+03, so the digits are
    // trimmed to "12345" with exponent 3. The sign is added later.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(valor), std::chars_format::scientific, 14);
    const std::string s(buf, r.ptr);
    const auto posE = s.find('e');
    std::string digitos = s.substr(0, 1) + s.substr(2, posE - 2);
    const int expoente = std::atoi(s.c_str() + posE + 1);
    while (digitos.size() > 1 && digitos.back() == '0')
        digitos.pop_back();
    // Appended piece by piece: GCC 12 warns falsely of overlapping copies for "x" + string.
    std::string t = valor < 0 ? "-" : "";
    // Tests the exponent after rounding: 999999999999999.9 rounds up to exponent 15 and is written
    // 1E15.
    if (expoente >= -5 && expoente < 15) {
        if (expoente >= 0) {
            // With exponent 3 there are 4 integer digits: "12345" becomes 1234.5, and "12" is
            // padded to 1200.
            const auto inteiros = static_cast<std::size_t>(expoente) + 1;
            if (digitos.size() <= inteiros) {
                t += digitos;
                t.append(inteiros - digitos.size(), '0');
            } else {
                t.append(digitos, 0, inteiros);
                t += '.';
                t.append(digitos, inteiros);
            }
        } else {
            t += "0.";
            // For 0.00012 the digits are "12" and the exponent -4, which puts three zeros after
            // the point.
            t.append(static_cast<std::size_t>(-expoente - 1), '0');
            t += digitos;
        }
    } else {
        t += digitos[0];
        if (digitos.size() > 1) {
            t += '.';
            t.append(digitos, 1);
        }
        t += 'E';
        t += std::to_string(expoente);
    }
    return QString::fromStdString(t);
}

QString TextoFixo6(double valor) {
    // The longest finite double needs 309 integer digits, a sign, a point and six decimals, 317
    // characters, so the buffer suffices.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor, std::chars_format::fixed, 6);
    return QString::fromLatin1(buf, static_cast<qsizetype>(r.ptr - buf));
}

} // namespace kit
