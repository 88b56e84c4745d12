// dravik_manual_pdf <entrada.html> <saida.pdf>: prints a manual written in HTML to PDF, A4, the way
// Qt lays the HTML out. The build makes the installed manuals' PDF form with it.
#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QUrl>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: dravik_manual_pdf <entrada.html> <saida.pdf>\n");
        return 2;
    }
    const QString entrada = QString::fromLocal8Bit(argv[1]);
    const QString saida = QString::fromLocal8Bit(argv[2]);
    QFile f(entrada);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dravik_manual_pdf: não foi possível ler %s\n", argv[1]);
        return 1;
    }
    QTextDocument documento;
    documento.setBaseUrl(QUrl::fromLocalFile(QFileInfo(entrada).absolutePath() + u'/'));
    documento.setHtml(QString::fromUtf8(f.readAll()));

    // Written beside the target and renamed over it: a failed run leaves no half PDF.
    QSaveFile arquivo(saida);
    if (!arquivo.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "dravik_manual_pdf: não foi possível gravar %s\n", argv[2]);
        return 1;
    }
    {
        QPdfWriter pdf(&arquivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        pdf.setTitle(documento.metaInformation(QTextDocument::DocumentTitle));
        documento.print(&pdf);
    }
    if (!arquivo.commit()) {
        std::fprintf(stderr, "dravik_manual_pdf: não foi possível gravar %s\n", argv[2]);
        return 1;
    }
    return 0;
}
