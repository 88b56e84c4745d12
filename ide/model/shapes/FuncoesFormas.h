#pragma once

#include <QString>

namespace dgr {
class Controle;
}

// 1 for an OziLink, 2 for an OziLabel, 3 for an OziLinha, 0 for anything else or none.
int GetTipoControle(const dgr::Controle* controle);

// A real number with ',' as the decimal separator or, failing that, with '.'.
bool TryStrToFloatQualquerSeparador(const QString& texto, float& valor);

// Registers the nine shape classes with the drawing kit under their class names. Idempotent.
void RegistrarFormas();
