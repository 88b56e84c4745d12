#pragma once

#include <QByteArray>
#include <QString>

// File writes that never leave half a file: a temporary file beside the target, renamed over it.

// Writes the bytes; false, and the old file whole, on any failure.
bool GravarArquivo(const QString& caminho, const QByteArray& dados);

// Copies `origem` over `destino`; false, and the old `destino` whole, on any failure.
bool CopiarSubstituindo(const QString& origem, const QString& destino);

// Same file, by path (after resolving "." and "..", and links where the file exists).
bool MesmoArquivo(const QString& a, const QString& b);
