/*
 * Converts between QString and numbers by viewing the string's UTF-16 units and handing them to
 * the shared readers and writer. A reader reports failure through its result; the integer wrappers
 * fill a local first, so the caller's variable changes only on success.
 */
#include "Numeros.h"

#include <QLocale>

#include "TextoInteiro.h"
#include "TextoReal.h"

namespace {

// The view borrows the string's buffer: it holds only while `t` lives unchanged.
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

bool TextoParaInteiro(const QString& texto, int& valor) {
    const auto v = ValorInteiroTipo(texto, tvS32);
    if (!v)
        return false;
    // The cast loses nothing, since the value was already held to the range of tvS32.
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
    std::size_t sep = 0;
    switch (AnalisarNumero(Utf16(texto), sep)) {
    case FormaNumero::Inteiro:
        return texto + QStringLiteral(",0");
    case FormaNumero::Decimal: {
        QString r = texto;
        // `sep` is the index of the separator: "5.5" gives 1 and becomes "5,5".
        r[static_cast<qsizetype>(sep)] = u',';
        return r;
    }
    default:
        return texto;
    }
}

QString RealParaTexto(double valor) {
    return QString::fromStdString(EscreverReal(valor));
}

QChar SeparadorDecimalMostrado() {
    const QString ponto = QLocale().decimalPoint();
    return ponto.isEmpty() ? QChar(u'.') : ponto.front();
}
