#pragma once

// The linearization module's rules apart from its page: numbering new blocks, the order of a
// block's points and the module table.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace lint {

inline constexpr const char* kId = "lint";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Linearization", "1.02", 0xD2};

// Gives the block the project's next table number ("id", "size" and the block parameter
// "TABLE_INDEX") and advances the global "table_id". Throws when that global is no number.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, LeituraEscritaModuloGlobaisGenerica* globais);

// The lines of a block's "values" that hold a point (blank lines hold none).
QStringList LinhasPontos(const QString& valores);

// Where a point of that IN goes among the lines "IN=OUT": before the first line whose IN is
// greater, else last.
int PosicaoNovoPonto(const QStringList& linhas, const QString& entrada);

// `__module_lint_table`: per block the addresses of its output and of its points, then the point
// tables. A point that is no pair of numbers, or a block without output, is refused on its block.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace lint
