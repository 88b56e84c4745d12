// dravik_manual_pdf <entrada.html> <saida.pdf>: prints a manual written in HTML to PDF, A4, the way
// Qt lays the HTML out. The build makes the installed manuals' PDF form with it. The output is never
// a file the run read (the page, a picture or style sheet it shows), nor anything but a regular
// file (a link, a FIFO, a device stay as they are). The page and what it shows are read only when
// they are regular files, by the tools' reader: a folder, a FIFO, a device or a file the system
// refuses there fails the run at once, and nothing else is read in its place.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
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

// The tool speaks for itself, in the program's words: what Qt or a decoder would print (in English)
// is not said; every failure it stands for is found and said by the tool.
void SemMensagensDoQt(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtFatalMsg)
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", texto.toLocal8Bit().constData());
}

// The bytes of the file a page's URL names, or nothing when it names no local file. Names stay
// bytes (a percent sign's byte too): a folder or picture whose name is no UTF-8 is still found.
// A relative name, also in a "file:" URL, is the page's: it lies beside the page, whatever the
// working folder.
std::optional<std::filesystem::path> ArquivoDaPagina(const QUrl& nome, const std::filesystem::path& pasta) {
    if (!nome.scheme().isEmpty() && !nome.isLocalFile())
        return std::nullopt;
    QByteArray bytes = QByteArray::fromPercentEncoding(nome.path(QUrl::FullyEncoded).toLatin1());
    if (!nome.host().isEmpty())
        bytes.prepend("//" + nome.host(QUrl::FullyEncoded).toLatin1());
    if (bytes.isEmpty())
        return std::nullopt;
    std::filesystem::path caminho(bytes.toStdString());
    return caminho.is_absolute() ? caminho : pasta / caminho;
}

// While it lives, what is written on the error channel goes nowhere: the PNG decoder writes its
// own complaint there (in English) before Qt hears of the failure, which the tool says itself.
class SemCanalDeErro {
public:
    SemCanalDeErro() {
        std::fflush(stderr);
        copia_ = ::dup(STDERR_FILENO);
        const int nulo = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (copia_ >= 0 && nulo >= 0)
            ::dup2(nulo, STDERR_FILENO);
        if (nulo >= 0)
            ::close(nulo);
    }
    ~SemCanalDeErro() {
        std::fflush(stderr);
        if (copia_ >= 0) {
            ::dup2(copia_, STDERR_FILENO);
            ::close(copia_);
        }
    }
    SemCanalDeErro(const SemCanalDeErro&) = delete;
    SemCanalDeErro& operator=(const SemCanalDeErro&) = delete;

private:
    int copia_;
};

// Why `bytes` give no picture, in the tool's words; empty when `imagem` got one.
std::string Decodificar(const QByteArray& bytes, QImage& imagem) {
    const SemCanalDeErro semCanal;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader leitor(&buffer);
    const QSize tamanho = leitor.size();
    const QImage::Format formato = leitor.imageFormat();
    imagem = leitor.read();
    if (!imagem.isNull())
        return {};
    if (leitor.error() == QImageReader::UnsupportedFormatError)
        return "não é uma imagem de um formato conhecido";
    // Qt refuses to decode a picture whose pixels would take more memory than its limit.
    const int bits = formato != QImage::Format_Invalid ? QImage::toPixelFormat(formato).bitsPerPixel() : 32;
    if (tamanho.isValid() && static_cast<double>(tamanho.width()) * tamanho.height() * bits / 8 >
                                 static_cast<double>(QImageReader::allocationLimit()) * 1024 * 1024)
        return "a imagem de " + std::to_string(tamanho.width()) + "×" + std::to_string(tamanho.height()) +
               " pixels excede o limite de " + std::to_string(QImageReader::allocationLimit()) +
               " MB para ser decodificada";
    if (leitor.error() == QImageReader::InvalidDataError)
        return "a imagem está danificada ou incompleta";
    return "não foi possível decodificar a imagem";
}

// The page's document, which reads every local file the layout asks for (pictures, style sheets)
// as the tools read their inputs, and notes it. One that is there but cannot be read (no regular
// file, too large, refused by the system) or a picture that cannot be decoded fails the run; one
// that is missing leaves its place empty, as it always did. A picture reaches Qt decoded: given
// nothing, or bytes it cannot decode, Qt's picture handler would open the picture's name itself
// (from the working folder when the name is relative), and a FIFO there would hold the run for ever.
class Documento : public QTextDocument {
public:
    explicit Documento(std::filesystem::path pasta) : pasta_(std::move(pasta)) {}

    std::vector<std::filesystem::path> lidos;
    std::vector<std::string> erros;

protected:
    QVariant loadResource(int tipo, const QUrl& nome) override {
        const auto caminho = ArquivoDaPagina(nome, pasta_);
        const std::string qual = caminho ? caminho->string() : nome.toString().left(80).toStdString();
        // The layout asks again for a picture: read and decoded once.
        const bool figura = tipo == QTextDocument::ImageResource;
        if (const auto f = figuras_.find(qual); figura && f != figuras_.end())
            return Figura(f->second);
        QVariant r;
        if (caminho) {
            lidos.push_back(*caminho);
            std::string bytes;
            std::string erro;
            if (ferramenta::LerEntrada(*caminho, bytes, erro, false) == arquivo::Leitura::Lido)
                r = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
            else if (!erro.empty())
                Erro(erro);
        } else {
            r = QTextDocument::loadResource(tipo, nome); // a data: URL's bytes; nothing from disk
        }
        if (!figura)
            return r;
        QImage& imagem = figuras_[qual];
        if (r.typeId() == QMetaType::QByteArray)
            if (const std::string porque = Decodificar(r.toByteArray(), imagem); !porque.empty())
                Erro(qual + ": " + porque);
        return Figura(imagem);
    }

private:
    // The layout may ask again for what it did not get: said once.
    void Erro(const std::string& erro) {
        if (std::find(erros.begin(), erros.end(), erro) == erros.end())
            erros.push_back(erro);
    }

    // What Qt draws for a picture: the one decoded here, else an empty place.
    static QVariant Figura(QImage imagem) {
        if (imagem.isNull()) {
            imagem = QImage(1, 1, QImage::Format_ARGB32);
            imagem.fill(Qt::transparent);
        }
        // The layout and the print run on this thread, where Qt takes a pixmap.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            return QPixmap::fromImage(imagem);
        return imagem;
    }

    std::filesystem::path pasta_;
    std::map<std::string, QImage> figuras_;
};

} // namespace

int main(int argc, char** argv) {
    qInstallMessageHandler(SemMensagensDoQt);
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "uso: dravik_manual_pdf <entrada.html> <saida.pdf>\n");
        return 2;
    }
    // The arguments' bytes are the names: no decoding, so no name is changed on the way.
    const std::filesystem::path entrada(argv[1]);
    const std::filesystem::path saida(argv[2]);
    if (const std::string vazio = ferramenta::NomeVazio(saida, "a saída"); !vazio.empty()) {
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", vazio.c_str());
        return 1;
    }
    std::error_code sem;
    Documento documento(std::filesystem::absolute(entrada, sem).parent_path());
    documento.lidos.push_back(entrada);
    const auto recusada = [&] {
        const std::string recusa = ferramenta::SaidaRecusada(saida, documento.lidos);
        if (!recusa.empty())
            std::fprintf(stderr, "dravik_manual_pdf: %s\n", recusa.c_str());
        return !recusa.empty();
    };
    if (recusada())
        return 1;
    std::string pagina;
    std::string erro;
    if (ferramenta::LerEntrada(entrada, pagina, erro) != arquivo::Leitura::Lido) {
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", erro.c_str());
        return 1;
    }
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
        saida, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!falha.empty()) {
        std::fprintf(stderr, "dravik_manual_pdf: %s\n", falha.c_str());
        return 1;
    }
    return 0;
}
