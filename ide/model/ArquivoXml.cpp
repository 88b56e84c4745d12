/*
 * Loads and saves XML documents. CarregarXml and MotivoXmlInvalido share one bounded read, one
 * decoding to UTF-8 and the same parse flags, so the reason given matches the refusal; a change to
 * the flags or to the root test in one must be made in the other. Saving builds the whole text in
 * memory before it opens the target.
 */
#include "ArquivoXml.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include <QSaveFile>

#include "ArquivoComum.h"
#include "Textos.h"
#include "Windows1252.h"

bool LerArquivoDocumento(const QString& caminho, QByteArray& bytes, QString* erro, qint64 maximo) {
    std::string lidos;
    // A negative limit counts as zero, because the cast to an unsigned type would turn -1 into a
    // huge limit.
    const auto r = arquivo::LerArquivoComum(std::filesystem::path(caminho.toStdString()),
                                            static_cast<std::uintmax_t>(std::max<qint64>(maximo, 0)), lidos);
    if (r == arquivo::Leitura::Lido) {
        bytes = QByteArray(lidos.data(), static_cast<qsizetype>(lidos.size()));
        return true;
    }
    // A failed read leaves no old content in the caller's buffer, whether or not it asked for the
    // message.
    bytes.clear();
    if (erro) {
        switch (r) {
        case arquivo::Leitura::NaoEncontrado:
            *erro = TextoF(textos::kArquivoNaoEncontradoAspas, {caminho});
            break;
        case arquivo::Leitura::NaoComum:
            *erro = TextoF(textos::kArquivoNaoComum, {caminho});
            break;
        case arquivo::Leitura::ArquivoGrande:
        case arquivo::Leitura::ExpansaoGrande:
            *erro = TextoF(textos::kArquivoExcedeTamanho, {caminho, QString::number(maximo)});
            break;
        default:
            *erro = TextoF(textos::kErroLerArquivo, {caminho});
            break;
        }
    }
    return false;
}

bool CarregarXml(const QString& caminho, pugi::xml_document& doc, QString* erro) {
    QByteArray bytes;
    if (!LerArquivoDocumento(caminho, bytes, erro))
        return false;
    const std::string texto = win1252::DecodificarArquivo(std::string_view(bytes.constData(), bytes.size()));
    // The text is already converted, so the encoding is fixed to UTF-8 whatever the XML
    // declaration names. The default flags drop that declaration, hence the extra one. A parse
    // without a root element also counts as failure.
    return doc.load_buffer(texto.data(), texto.size(), pugi::parse_default | pugi::parse_declaration,
                           pugi::encoding_utf8) &&
           doc.document_element();
}

QString MotivoXmlInvalido(const QString& caminho) {
    QByteArray bytes;
    QString erro;
    if (!LerArquivoDocumento(caminho, bytes, &erro))
        return erro;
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
    // A short write discards the temporary file, so the target keeps its old content.
    if (f.write(escritor.bytes) != escritor.bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}
