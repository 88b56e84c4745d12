#pragma once

#include <QString>

#include "ArquivoXml.h"

// Copies `origem` over `destino` through the one writer (GravarArquivo): false, and whatever lay at
// `destino` as it was, on any failure or when `pode` refuses the regular file there.
bool CopiarSubstituindo(const QString& origem, const QString& destino,
                        const arquivo::PodeSubstituir& pode = {});

// Same file, by path (after resolving "." and "..", and links where the file exists).
bool MesmoArquivo(const QString& a, const QString& b);
