#pragma once

#include "VarVariant.h"

#include <QString>
#include <QStringView>

// A real value as the debugger shows it: one decimal, a comma as separator, whatever the locale;
// from 1E+10 on, its significant digits and an exponent ("1,5E+28").
QString TextoReal(double valor);

// Room for the longest value text (a double in fixed notation): a debug read formats thousands of
// values without allocating.
struct EspacoTexto {
    char16_t letras[320];
};

// A live value as the diagrams show it: "T" or "F", the integer, the real, "erro" after a failed
// read; empty before the first read. The view is of `espaco`.
QStringView TextoValor(const VarVariant& valor, EspacoTexto& espaco);
QString TextoValor(const VarVariant& valor);
