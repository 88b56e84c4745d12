#pragma once

// The one reading of real-number texts: the IDE's dialogs, the build and the module packages all
// read them here, so a number one of them accepts is never refused or read otherwise by another.
// Nothing here depends on the machine's locale.

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

enum class FormaNumero { Invalido, Inteiro, Decimal, Expoente };

// The shape of a number text: an optional sign, digits, at most one separator ("," or ".") with
// digits on at least one side of it, then an optional exponent ("e" or "E", optional sign,
// digits). No blanks, no thousands separators, ASCII digits only. `separador` gets the
// separator's position, or npos.
constexpr FormaNumero AnalisarNumero(std::u16string_view t, std::size_t& separador) noexcept {
    const auto digito = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    separador = std::u16string_view::npos;
    std::size_t i = 0;
    const std::size_t n = t.size();
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    bool digitos = false;
    while (i < n && digito(t[i]))
        ++i, digitos = true;
    FormaNumero forma = FormaNumero::Inteiro;
    if (i < n && (t[i] == u',' || t[i] == u'.')) {
        separador = i++;
        forma = FormaNumero::Decimal;
        while (i < n && digito(t[i]))
            ++i, digitos = true;
    }
    if (!digitos)
        return FormaNumero::Invalido;
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        if (i < n && (t[i] == u'+' || t[i] == u'-'))
            ++i;
        bool expoente = false;
        while (i < n && digito(t[i]))
            ++i, expoente = true;
        if (!expoente)
            return FormaNumero::Invalido;
        forma = FormaNumero::Expoente;
    }
    return i == n ? forma : FormaNumero::Invalido;
}

// A real number of that shape; false for any other text, and for a value beyond a double
// (infinities included) or too small to be told from zero.
inline bool LerReal(std::u16string_view texto, double& valor) noexcept {
    std::size_t separador = 0;
    if (AnalisarNumero(texto, separador) == FormaNumero::Invalido || texto.size() > 400)
        return false;
    // ASCII by now: narrowed, "." as separator, and no "+", which from_chars does not take.
    char buf[401];
    std::size_t n = 0;
    for (std::size_t i = 0; i < texto.size(); ++i)
        if (!(i == 0 && texto[i] == u'+'))
            buf[n++] = i == separador ? '.' : static_cast<char>(texto[i]);
    double v = 0;
    const auto r = std::from_chars(buf, buf + n, v);
    if (r.ec != std::errc() || r.ptr != buf + n || !std::isfinite(v))
        return false;
    valor = v;
    return true;
}

// As LerReal, into a single-precision value; false also when it does not fit.
inline bool LerFloat(std::u16string_view texto, float& valor) noexcept {
    double d = 0;
    if (!LerReal(texto, d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return false;
    valor = static_cast<float>(d);
    return true;
}

// The one writing of a stored real: the shortest fixed text that reads back as the same value,
// "," as the separator and ",0" on a whole one; -0 is written 0. Finite values only.
inline std::string EscreverReal(double valor) {
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, valor == 0 ? 0.0 : valor, std::chars_format::fixed);
    std::string t(buf, r.ptr);
    const std::size_t ponto = t.find('.');
    if (ponto == std::string::npos)
        return t + ",0";
    t[ponto] = ',';
    return t;
}
