#pragma once

#include "VarVariant.h"

#include <QString>

// A real value as the debugger shows it: one decimal, a comma as separator, whatever the locale.
QString TextoReal(double valor);

// A live value as the diagrams show it: "T" or "F", the integer, the real, "erro" after a failed
// read; empty before the first read.
QString TextoValor(const VarVariant& valor);
