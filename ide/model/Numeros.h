#pragma once

#include <QString>

// Numbers stored as texts. Real values are stored with "," as the decimal separator and a whole
// value with ",0" appended; reading accepts "," or "." as the separator. Nothing here depends on
// the machine's locale.

// A real number written with "," or "." as decimal separator (at most one separator, optional
// sign and exponent, no blanks, no thousands separators).
bool TextoParaReal(const QString& texto, double& valor);

// As TextoParaReal, into a single-precision value; false also when it does not fit.
bool TextoParaFloat(const QString& texto, float& valor);

// A signed 32-bit integer: optional sign and decimal digits, or "$"/"0x" and hex digits.
bool TextoParaInteiro(const QString& texto, int& valor);

// The stored form of a real value typed by the user: a whole number gets ",0", a "." separator
// becomes ","; anything that is not a number (and a number already in stored form or with an
// exponent) is returned unchanged.
QString AjustarValorFloat(const QString& texto);

// The stored text of a value ("," separator, ",0" for whole values).
QString RealParaTexto(double valor);
