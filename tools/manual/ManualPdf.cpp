// dravik_manual_pdf <entrada.html> <saida.pdf>: prints a manual written in HTML to PDF, A4, the way
// Qt lays the HTML out. The build makes the installed manuals' PDF form with it. The output is never
// a file the run read (the page, a picture or style sheet it shows), nor anything but a regular
// file (a link, a FIFO, a device stay as they are). The page and what it shows are read only when
// they are regular files, by the tools' reader: a folder, a FIFO, a device or a file the system
// refuses there fails the run at once, and nothing else is read in its place.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPixmap>
#include <QTextDocument>
#include <QThread>
#include <QUrl>
#include <QVariant>

#include "SaidaFerramenta.h"

namespace {

// The page's document, which reads every local file the layout asks for (pictures, style sheets)
// as the tools read their inputs, and notes it. One that is there but cannot be read (no regular
// file, too large, refused by the system) fails the run; one that is missing leaves its place
// empty, as it always did. A picture reaches Qt decoded: given nothing, or bytes it cannot decode,
// Qt's picture handler would open the picture's name itself (from the working folder when the name
// is relative), and a FIFO there would hold the run for ever.
class Documento : public QTextDocument {
public:
    std::vector<std::filesystem::path> lidos;
    std::vector<std::string> erros;

protected:
    QVariant loadResource(int tipo, const QUrl& nome) override {
        const QUrl url = nome.isRelative() ? baseUrl().resolved(nome) : nome;
        QVariant r;
        if (url.isLocalFile()) {
            const std::filesystem::path caminho = QFile::encodeName(url.toLocalFile()).toStdString();
            lidos.push_back(caminho);
            std::string bytes;
            std::string erro;
            if (ferramenta::LerEntrada(caminho, bytes, erro, false) == arquivo::Leitura::Lido)
                r = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
            // The layout may ask again for what it did not get: said once.
            else if (!erro.empty() && std::find(erros.begin(), erros.end(), erro) == erros.end())
                erros.push_back(erro);
        } else {
            r = QTextDocument::loadResource(tipo, nome); // a data: URL's bytes; nothing from disk
        }
        return tipo == QTextDocument::ImageResource ? Figura(r) : r;
    }

private:
    // What Qt draws for a picture: the bytes decoded here, else an empty place.
    static QVariant Figura(const QVariant& bytes) {
        QImage imagem =
            bytes.typeId() == QMetaType::QByteArray ? QImage::fromData(bytes.toByteArray()) : QImage();
        if (imagem.isNull()) {
            imagem = QImage(1, 1, QImage::Format_ARGB32);
            imagem.fill(Qt::transparent);
        }
        // The layout and the print run on this thread, where Qt takes a pixmap.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return QPixmap::fromImage(imagem);
        return imagem;
    }
};

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: dravik_manual_pdf <entrada.html> <saida.pdf>\n");
        return 2;
    }
    const QString entrada = QString::fromLocal8Bit(argv[1]);
    Documento documento;
    documento.lidos.emplace_back(argv[1]);
    const auto recusada = [&] {
        const std::string recusa = ferramenta::SaidaRecusada(argv[2], documento.lidos);
        if (!recusa.empty())
            std::fprintf(stderr, "dravik_manual_pdf: %s\n", recusa.c_str());
        return !recusa.empty();
    };
    if (recusada())
        return 1;
    std::string pagina;
    std::string erro;
    if (ferramenta::LerEntrada(argv[1], pagina, erro) != arquivo::Leitura::Lido) {
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", erro.c_str());
        return 1;
    }
    documento.setBaseUrl(QUrl::fromLocalFile(QFileInfo(entrada).absolutePath() + u'/'));
    documento.setHtml(QString::fromUtf8(pagina.data(), static_cast<qsizetype>(pagina.size())));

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
    for (const std::string& e : documento.erros)
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", e.c_str());
    if (!documento.erros.empty() || recusada())
        return 1;
    const std::string falha = ferramenta::GravarSaida(
        argv[2], std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!falha.empty()) {
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", falha.c_str());
        return 1;
    }
    return 0;
}
