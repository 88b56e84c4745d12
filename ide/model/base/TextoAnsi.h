#pragma once

#include <QByteArray>
#include <QString>

// Byte-level texts (assembler source, names in images, ".dc" strings) are Windows-1252.
// Characters the code page cannot carry become '?'.
QByteArray ParaAnsi(const QString& texto);
QString DeAnsi(const QByteArray& bytes);
