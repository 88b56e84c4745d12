#pragma once

// The spreadsheet export of the module main editors: one sheet with the title merged across the
// columns in row 0, the column captions in row 2 and one row per list row from row 3, as ".xlsx"
// (Office Open XML) or ".ods" (OpenDocument). The file is written beside the target under another
// name and renamed over it, so a failed export leaves an earlier file whole.

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace kit {

class ExportaPlanilha {
public:
    enum class Formato { Xlsx, Ods };

    // Title of the sheet (also its name in the file, cut to what the formats allow).
    QString titulo;
    QStringList cabecalhos;
    QList<QStringList> linhas;
    // Width of every column in pixels.
    int larguraColuna = 100;

    // Writes the file; false with the reason in `erro`, the target left as it was.
    bool Salvar(Formato formato, const QString& arquivo, QString& erro) const;

    // The chosen name with its extension replaced by, or given, that of the format.
    static QString NomeArquivo(const QString& escolhido, Formato formato);

    // The save dialog, then the export and its message. A cancelled dialog does nothing.
    void Exportar(QWidget* dono, const QString& mensagemSucesso) const;

    // The file chooser (tests answer it): the file name chosen, or empty when cancelled, and
    // whether the ODS filter was chosen.
    using EscolhaArquivo = std::function<QString(QWidget* dono, bool& ods)>;
    static void DefinirEscolhaArquivo(EscolhaArquivo escolha);

private:
    bool SalvarXlsx(const QString& arquivo, QString& erro) const;
    bool SalvarOds(const QString& arquivo, QString& erro) const;
};

} // namespace kit
