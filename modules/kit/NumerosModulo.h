#pragma once

// Number texts of the module packages. Nothing here depends on the machine's locale.

#include <QString>
#include <QtGlobal>

namespace kit {

// A real number written with "," or "." as decimal separator (at most one, optional sign and
// exponent, no blanks, no thousands separators); false on anything else and on infinities.
bool TextoParaReal(const QString& texto, double& valor);

// As TextoParaReal, into a single-precision value; false also when it does not fit.
bool TextoParaFloat(const QString& texto, float& valor);

// A decimal integer (optional sign, digits; blanks around it are no part of it); false on
// anything else and beyond 64 bits.
bool TextoParaInteiro(const QString& texto, qint64& valor);

// As TextoParaInteiro, within [minimo, maximo].
bool TextoParaInteiroEntre(const QString& texto, qint64 minimo, qint64 maximo, qint64& valor);

// The stored form of a real value in module values: "," as separator, the shortest fixed text that
// reads back as the same double (never an exponent), a whole value with ",0".
QString RealParaTexto(double valor);

// The tables' general float text: at most 15 significant digits, "." as separator, trailing zeros
// and a bare point dropped; fixed notation for zero and for magnitudes from 0.00001 with at most
// 15 integer digits, else mantissa, "E" and the shortest exponent (1E20, 1E-6).
QString TextoFloatGeral(double valor);

// The widened 32-bit float in that form (the float closest to 0.1 gives 0.100000001490116).
inline QString TextoFloatGeral(float valor) {
    return TextoFloatGeral(static_cast<double>(valor));
}

// Fixed notation with six decimals ("%.6f" without the locale): 21.5 gives 21.500000.
QString TextoFixo6(double valor);

} // namespace kit
