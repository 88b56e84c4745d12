#pragma once

#include <QString>

// Same file, by path (after resolving "." and "..", and links where the file exists).
bool MesmoArquivo(const QString& a, const QString& b);
