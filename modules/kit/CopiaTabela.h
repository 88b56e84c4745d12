#pragma once

// Extra copies of a generated table source, for whoever wants to read it: best effort into the
// project's "OBJ" folder. Failing to write one never fails a build.

#include <QString>
#include <QStringList>

class LeituraEscritaModuloGlobaisGenerica;

namespace kit {

// Writes the lines (LF after each, UTF-8, as the build writes its own copy of each table) as
// OBJ/<nomeArquivo> in the project's folder, where nothing lies: the build's clean removed the
// copy a build left, and anything else of that name is not the build's to replace.
// Answers whether the copy was written; a single path component is required of the name.
bool SalvarCopiaTabela(LeituraEscritaModuloGlobaisGenerica* globais, const QString& nomeArquivo,
                       const QStringList& linhas) noexcept;

} // namespace kit
