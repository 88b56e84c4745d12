#include "ArquivoXml.h"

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
