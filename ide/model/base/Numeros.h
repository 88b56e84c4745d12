#pragma once

#include <optional>

#include <QString>
#include <QtGlobal>

// Numbers stored as texts. Real values are stored with "," as the decimal separator and a whole
// value with ",0" appended; reading accepts "," or "." as the separator. Nothing here depends on
// the machine's locale.

// A real number written with "," or "." as decimal separator (at most one separator, optional
// sign and exponent, no blanks, no thousands separators).
bool TextoParaReal(const QString& texto, double& valor);

// As TextoParaReal, into a single-precision value; false also when it does not fit.
bool TextoParaFloat(const QString& texto, float& valor);

// Integers are read by the one reader every dialog, the build and the packages share
// (TextoInteiro.h): an optional sign, then decimal digits or "$"/"0x" and hex digits.

// A signed 32-bit integer; an unsigned hex text within 32 bits names the bit pattern ("$FFFFFFFF"
// is -1).
bool TextoParaInteiro(const QString& texto, int& valor);

// Any integer within 64 bits.
bool TextoParaInteiro64(const QString& texto, qint64& valor);

// An integer value of a variable type (TipoVar), as the dialogs and the build read it; the range
// is not checked.
bool TextoParaInteiroTipo(const QString& texto, int tipo, qint64& valor);

// As TextoParaInteiroTipo, within the type's range (FaixaTipoVar); none for Float and what is no
// type.
std::optional<qint64> ValorInteiroTipo(const QString& texto, int tipo);

// The stored form of a real value typed by the user: a whole number gets ",0", a "." separator
// becomes ","; anything that is not a number (and a number already in stored form or with an
// exponent) is returned unchanged.
QString AjustarValorFloat(const QString& texto);

// The stored text of a value, by the one writer of real texts (EscreverReal): it reads back as the
// same value.
QString RealParaTexto(double valor);

// The decimal separator of the numbers shown to the user (live values, reports): the user's
// locale's, as the dialogs' number fields use it. Never for a stored or generated text.
QChar SeparadorDecimalMostrado();
