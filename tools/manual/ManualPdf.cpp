// dravik_manual_pdf <entrada.html> <saida.pdf>: prints a manual written in HTML to PDF, A4, the way
// Qt lays the HTML out. The build makes the installed manuals' PDF form with it. The output is never
// the input, nor anything but a regular file (a link, a FIFO, a device stay as they are).
#include <cstdio>
#include <string>
#include <string_view>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include "SaidaFerramenta.h"

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: dravik_manual_pdf <entrada.html> <saida.pdf>\n");
        return 2;
    }
    const QString entrada = QString::fromLocal8Bit(argv[1]);
    if (const std::string recusa = ferramenta::SaidaRecusada(argv[2], {argv[1]}); !recusa.empty()) {
        std::fprintf(stderr, "dravik_manual_pdf: %s: %s\n", argv[2], recusa.c_str());
        return 1;
    }
    QFile f(entrada);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "dravik_manual_pdf: não foi possível ler %s\n", argv[1]);
        return 1;
    }
    QTextDocument documento;
    documento.setBaseUrl(QUrl::fromLocalFile(QFileInfo(entrada).absolutePath() + u'/'));
    documento.setHtml(QString::fromUtf8(f.readAll()));

    // Printed in memory, then put in place by the one writer: a failed run leaves no half PDF.
    QByteArray bytes;
    {
        QBuffer memoria(&bytes);
        if (!memoria.open(QIODevice::WriteOnly))
            return 1;
        QPdfWriter pdf(&memoria);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        pdf.setTitle(documento.metaInformation(QTextDocument::DocumentTitle));
        documento.print(&pdf);
    }
    const std::string falha = ferramenta::GravarSaida(
        argv[2], std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!falha.empty()) {
        std::fprintf(stderr, "dravik_manual_pdf: %s: %s\n", argv[2], falha.c_str());
        return 1;
    }
    return 0;
}
