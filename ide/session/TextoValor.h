#pragma once

#include "Numeros.h"
#include "VarVariant.h"

#include <QString>
#include <QStringView>

// A real value as the debugger shows it: one decimal, the user's decimal separator; from 1E+10 on,
// its significant digits and an exponent ("1,5E+28").
QString TextoReal(double valor);

// Room for the longest value text (a double in fixed notation), and the separator asked once: a
// debug read formats thousands of values without allocating.
struct EspacoTexto {
    char16_t letras[320];
    char16_t separador = SeparadorDecimalMostrado().unicode();
};

// A live value as the diagrams show it: "T" or "F", the integer, the real, "erro" after a failed
// read; empty before the first read. The view is of `espaco`.
QStringView TextoValor(const VarVariant& valor, EspacoTexto& espaco);
QString TextoValor(const VarVariant& valor);

// A number's text in at most `letras` characters where the place it is shown is short: the text
// itself when it is that short, else its value rounded to a whole number (from 1 on), else its
// significant digits, as many as fit, and an exponent ("3,4E+38"); the shortest of these when none
// is that short. A text that is no finite number is returned as it is.
QString TextoEncurtado(const QString& texto, qsizetype letras);
