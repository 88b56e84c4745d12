#pragma once

// The one reading of integer texts: the IDE's dialogs, the build and the module packages all read
// integers here, so a value one of them accepts is never refused by another.

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "TipoVar.h"

// An integer text: an optional sign, then decimal digits or, when `hexadecimal`, "$" or "0x" and
// hex digits ("$1F", "-0x10"). No blanks and nothing else; false beyond 64 bits.
constexpr bool LerInteiro(std::u16string_view texto, std::int64_t& valor, bool hexadecimal = true) noexcept {
    std::size_t i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+'))
        negativo = texto[i++] == u'-';
    unsigned base = 10;
    if (hexadecimal && i < texto.size() && texto[i] == u'$') {
        base = 16;
        ++i;
    } else if (hexadecimal && i + 1 < texto.size() && texto[i] == u'0' &&
               (texto[i + 1] == u'x' || texto[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i == texto.size())
        return false;
    const std::uint64_t limite = negativo ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
    std::uint64_t v = 0;
    for (; i < texto.size(); ++i) {
        const char16_t c = texto[i];
        unsigned d;
        if (c >= u'0' && c <= u'9')
            d = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            d = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            d = c - u'A' + 10;
        else
            return false;
        if (v > (limite - d) / base)
            return false;
        v = v * base + d;
    }
    valor = negativo ? static_cast<std::int64_t>(0 - v) : static_cast<std::int64_t>(v);
    return true;
}

// An integer value of a variable type, as every dialog and the build read it: LerInteiro, except
// that an unsigned hex text of an S32 within 32 bits names the bit pattern ("0xFFFFFFFF" is -1),
// as 32-bit integers are read everywhere. The range is not checked here (FaixaTipoVar).
constexpr bool LerInteiroTipoVar(std::u16string_view texto, int tipo, std::int64_t& valor) noexcept {
    std::int64_t v = 0;
    if (!LerInteiro(texto, v))
        return false;
    const std::u16string_view t = !texto.empty() && texto[0] == u'+' ? texto.substr(1) : texto;
    const bool hex =
        !t.empty() && (t[0] == u'$' || (t.size() > 1 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X')));
    if (tipo == tvS32 && hex && v > std::numeric_limits<std::int32_t>::max() && v <= 0xFFFFFFFFLL)
        v -= 0x100000000LL;
    valor = v;
    return true;
}

// As LerInteiroTipoVar, within the type's range; none for what holds no integer.
constexpr std::optional<std::int64_t> ValorInteiroTipoVar(std::u16string_view texto, int tipo) noexcept {
    const auto faixa = FaixaTipoVar(tipo);
    std::int64_t v = 0;
    if (!faixa || !LerInteiroTipoVar(texto, tipo, v) || v < faixa->minimo || v > faixa->maximo)
        return std::nullopt;
    return v;
}
