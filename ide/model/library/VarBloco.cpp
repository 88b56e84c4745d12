/*
 * Holds the definitions of a block's variables, parameters, configurations and accumulators, and
 * checks a parameter's value against its limits. Limits are kept as text and converted at each
 * check.
 */
#include "VarBloco.h"

#include <limits>

#include "Numeros.h"

VarBloco::VarBloco(const QString& n, std::uint8_t tv, std::uint8_t tvb, const QString& vd, int ta,
                   const QString& da)
    : nome(n), tipo_var(tv), tipo_var_bloco(tvb), vdefault(vd), tam_array(ta), debug_as(da) {}

ParamBloco::ParamBloco(const QString& n, std::uint8_t tv)
    : VarBloco(n, tv, tvbParametro, QString(), -1, QString()) {}

void ParamBloco::SetLimites(const QString& minimo, const QString& maximo) {
    min = minimo;
    max = maximo;
}

namespace {

// A text that cannot be converted throws instead of counting as out of range, so callers of
// ValorValido must expect ErroConversao.
int Inteiro(const QString& t) {
    int v;
    if (!TextoParaInteiro(t, v))
        throw ErroConversao("'" + t.toStdString() + "' não é um inteiro válido");
    return v;
}

float Real(const QString& t) {
    float v;
    if (!TextoParaFloat(t, v))
        throw ErroConversao("'" + t.toStdString() + "' não é um real válido");
    return v;
}

} // namespace

// Limits are inclusive and an empty one leaves that side open. For tvS32 with minimum "0" and no
// maximum, "0" passes and "-1" fails. A malformed limit throws just as a malformed value does.
// Types other than these two accept any text.
bool ParamBloco::ValorValido(const QString& valor) const {
    if (tipo_var == tvS32) {
        const int v = Inteiro(valor);
        const int inferior = min.isEmpty() ? std::numeric_limits<int>::min() : Inteiro(min);
        const int superior = max.isEmpty() ? std::numeric_limits<int>::max() : Inteiro(max);
        return inferior <= v && v <= superior;
    }
    if (tipo_var == tvFloat) {
        const float v = Real(valor);
        // For float, numeric_limits::min() is the smallest positive normal value, so the lowest
        // one is written as -max().
        const float inferior = min.isEmpty() ? -std::numeric_limits<float>::max() : Real(min);
        const float superior = max.isEmpty() ? std::numeric_limits<float>::max() : Real(max);
        return v >= inferior && v <= superior;
    }
    return true;
}

// The ParamBloco constructor has already set the parameter kind and a size of -1, so the body
// replaces them.
ConfigBloco::ConfigBloco(const QString& n, std::uint8_t tv, int ta, const QString& da) : ParamBloco(n, tv) {
    tipo_var_bloco = tvbConfiguracao;
    tam_array = ta;
    debug_as = da;
}

AcumuladorBloco::AcumuladorBloco(const QString& n, std::uint8_t tv, int ta)
    : VarBloco(n, tv, tvbAcumulador, QString(), ta, QString()) {}
