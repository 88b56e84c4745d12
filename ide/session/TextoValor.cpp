#include "TextoValor.h"

#include <Textos.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

// Qt's general formatting, which rounds a tie away from zero and drops the sign of zero.
QString TextoRealGeral(double valor, char16_t separador) {
    return QString::number(valor, 'f', 1).replace(u'.', QChar(separador));
}

QStringView Copiar(QStringView texto, EspacoTexto& espaco) {
    const auto n = std::min<qsizetype>(texto.size(), std::size(espaco.letras));
    std::copy_n(texto.utf16(), n, espaco.letras);
    return {espaco.letras, n};
}

// The digits as written in C, their '.' given the shown separator (which may not be one byte).
QStringView Copiar(const char* texto, const char* fim, EspacoTexto& espaco) {
    const auto n = std::min<qsizetype>(fim - texto, std::size(espaco.letras));
    std::transform(texto, texto + n, espaco.letras,
                   [&](char c) { return c == '.' ? espaco.separador : static_cast<char16_t>(c); });
    return {espaco.letras, n};
}

// Past ten digits before the comma a Float's digits are noise: the value is written with its own
// significant digits and an exponent ("1,5E+28"), as short as the other values beside it.
constexpr double kLimiteFixo = 1e10;

// "1.5E+28": the scientific text of `t` ("1.5e+28") with a capital E; a mantissa without decimals
// gets ".0" unless `inteira`. The '.' becomes the shown separator as the text is widened.
std::string Expoente(std::string_view t, bool inteira) {
    const std::size_t e = t.find('e');
    std::string r(t.substr(0, e));
    if (r.find('.') == std::string::npos && !inteira)
        r += ".0";
    r += 'E';
    r += t.substr(e + 1);
    return r;
}

QStringView TextoExpoente(double valor, EspacoTexto& espaco) {
    char texto[64];
    const bool cabe = std::abs(valor) <= std::numeric_limits<float>::max();
    const auto fim =
        cabe ? std::to_chars(texto, texto + sizeof texto, static_cast<float>(valor),
                             std::chars_format::scientific)
                   .ptr
             : std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::scientific).ptr;
    const std::string r =
        Expoente(std::string_view(texto, static_cast<std::size_t>(fim - texto)), false);
    return Copiar(r.data(), r.data() + r.size(), espaco);
}

QStringView TextoReal(double valor, EspacoTexto& espaco) {
    if (std::isfinite(valor) && std::abs(valor) >= kLimiteFixo)
        return TextoExpoente(valor, espaco);
    // The shortest exact conversion gives the same text as the general one except on an exact tie
    // (to even there, away from zero in Qt), at zero and beyond the finite range, which go the
    // general way.
    const double decimos = valor * 10;
    if (!std::isfinite(decimos) || valor == 0 || std::abs(decimos - std::floor(decimos) - 0.5) < 1e-6)
        return Copiar(TextoRealGeral(valor, espaco.separador), espaco);
    char texto[std::extent_v<decltype(EspacoTexto::letras)>];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed, 1);
    if (erro != std::errc())
        return Copiar(TextoRealGeral(valor, espaco.separador), espaco);
    return Copiar(texto, fim, espaco);
}

} // namespace

QString TextoReal(double valor) {
    EspacoTexto espaco;
    return TextoReal(valor, espaco).toString();
}

QStringView TextoValor(const VarVariant& valor, EspacoTexto& espaco) {
    switch (valor.tipo) {
    case VarVariant::kBool:
        return valor.GetBool() ? u"T" : u"F";
    case VarVariant::kInteiro: {
        char texto[16];
        const auto fim = std::to_chars(texto, texto + sizeof texto, valor.GetInteiro()).ptr;
        return Copiar(texto, fim, espaco);
    }
    case VarVariant::kNatural: {
        char texto[16];
        const auto fim = std::to_chars(texto, texto + sizeof texto, valor.GetNatural()).ptr;
        return Copiar(texto, fim, espaco);
    }
    case VarVariant::kReal:
        return TextoReal(valor.GetReal(), espaco);
    case VarVariant::kErro:
        return Copiar(Texto(textos::kValorErro), espaco);
    default:
        return {};
    }
}

QString TextoValor(const VarVariant& valor) {
    EspacoTexto espaco;
    return TextoValor(valor, espaco).toString();
}

QString TextoEncurtado(const QString& texto, qsizetype letras) {
    const char16_t separador = SeparadorDecimalMostrado().unicode();
    double valor = 0;
    // The text was written with the shown separator, which the reader may not know.
    if (texto.size() <= letras || !TextoParaReal(QString(texto).replace(QChar(separador), u'.'), valor) ||
        !std::isfinite(valor))
        return texto;
    char t[64];
    const auto curto = [&](const char* fim) { return QString::fromLatin1(t, fim - t); };
    // A whole number is as exact as the digits it keeps, more than an exponent as long.
    if (std::abs(valor) >= 1 && std::abs(valor) < kLimiteFixo) {
        const auto fim = std::to_chars(t, t + sizeof t, std::round(valor), std::chars_format::fixed, 0).ptr;
        if (fim - t < texto.size() && fim - t <= letras)
            return curto(fim);
    }
    QString menor;
    for (int digitos = 9; digitos >= 1; --digitos) {
        const auto fim = std::to_chars(t, t + sizeof t, valor, std::chars_format::scientific, digitos - 1).ptr;
        std::string_view s(t, static_cast<std::size_t>(fim - t));
        // Zeros at the mantissa's end say nothing.
        const std::size_t e = s.find('e');
        std::string mantissa(s.substr(0, e));
        if (mantissa.find('.') != std::string::npos) {
            while (mantissa.back() == '0')
                mantissa.pop_back();
            if (mantissa.back() == '.')
                mantissa.pop_back();
        }
        menor = QString::fromStdString(Expoente(mantissa + std::string(s.substr(e)), true))
                    .replace(u'.', QChar(separador));
        if (menor.size() <= letras)
            return menor;
    }
    return menor.size() < texto.size() ? menor : texto;
}
