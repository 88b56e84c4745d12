#pragma once

// An exported .xlsx read back for the packages' tests: the text of every cell, row by row.

#include <QList>
#include <QString>
#include <QStringList>

namespace kit {

// Rows from the sheet's first row; each row its cells' texts from column A, "" where a cell is
// empty. Empty when the file cannot be read as a spreadsheet.
QList<QStringList> LerPlanilhaXlsx(const QString& arquivo);

} // namespace kit
