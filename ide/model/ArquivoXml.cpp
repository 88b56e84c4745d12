#include "ArquivoXml.h"

#include <algorithm>

#include <QFile>
#include <QSaveFile>

#include "Windows1252.h"

namespace {

// Descriptions and connection files are small; anything this big is no such file.
constexpr qint64 kTamanhoMaximo = 64LL * 1024 * 1024;

} // namespace

bool CarregarXml(const QString& caminho, pugi::xml_document& doc) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kTamanhoMaximo)
        return false;
    const QByteArray bytes = f.readAll();
    const std::string texto = win1252::DecodificarArquivo(std::string_view(bytes.constData(), bytes.size()));
    return doc.load_buffer(texto.data(), texto.size(), pugi::parse_default | pugi::parse_declaration,
                           pugi::encoding_utf8) &&
           doc.document_element();
}

QString MotivoXmlInvalido(const QString& caminho) {
    QFile f(caminho);
    if (!f.exists())
        return QString::fromUtf8("O arquivo não existe.");
    if (!f.open(QIODevice::ReadOnly))
        return QString::fromUtf8("O arquivo não pode ser lido (%1).").arg(f.errorString());
    if (f.size() > kTamanhoMaximo)
        return QString::fromUtf8("O arquivo é grande demais.");
    const QByteArray bytes = f.readAll();
    const std::string texto = win1252::DecodificarArquivo(std::string_view(bytes.constData(), bytes.size()));
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_buffer(
        texto.data(), texto.size(), pugi::parse_default | pugi::parse_declaration, pugi::encoding_utf8);
    if (r && doc.document_element())
        return {};
    if (r || r.status == pugi::status_no_document_element)
        return QString::fromUtf8("O arquivo não contém um documento XML.");
    const auto fim =
        texto.begin() + std::min<std::ptrdiff_t>(r.offset, static_cast<std::ptrdiff_t>(texto.size()));
    const auto linha = 1 + std::count(texto.begin(), fim, '\n');
    return QString::fromUtf8("O XML está malformado na linha %1 (%2).")
        .arg(linha)
        .arg(QString::fromUtf8(r.description()));
}

bool SalvarXml(const pugi::xml_document& doc, const QString& caminho) {
    struct Escritor : pugi::xml_writer {
        QByteArray bytes;
        void write(const void* dados, std::size_t n) override {
            bytes.append(static_cast<const char*>(dados), static_cast<qsizetype>(n));
        }
    } escritor;
    doc.save(escritor, "  ", pugi::format_default, pugi::encoding_utf8);
    QSaveFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    if (f.write(escritor.bytes) != escritor.bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
