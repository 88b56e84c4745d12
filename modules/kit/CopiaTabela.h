#pragma once

// Extra copies of a generated table source, for whoever wants to read it: best effort into the
// project's "OBJ" folder. Failing to write one never fails a build, and is never silent.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"

class LeituraEscritaModuloGlobaisGenerica;

namespace kit {

// Writes the lines (LF after each, UTF-8, as the build writes its own copy of each table) as
// OBJ/<nomeArquivo> in the project's folder, where nothing lies: the build's clean removed the
// copy a build left, and anything else of that name is not the build's to replace. A copy not
// written adds one line to `erros`, about no block, naming the file and why; the program shows it
// as a note and the build goes on. A user's regular file there adds none: the clean that kept it
// said so. Without globals there is no project, and nothing is copied.
void SalvarCopiaTabela(LeituraEscritaModuloGlobaisGenerica* globais, const QString& nomeArquivo,
                       const QStringList& linhas, ListaErrosModulo& erros) noexcept;

} // namespace kit
