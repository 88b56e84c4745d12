/*
 * Writes one titled table of texts as an .xlsx workbook through libxlsxwriter, or as an .ods
 * package whose XML is built with pugixml and zipped with libzip. Exportar asks for a name,
 * NomeArquivo settles its extension, and Salvar has one of the two writers make the file in a
 * temporary folder, reads it back and hands the bytes to GravarArquivo for the target. The writers
 * leave only a bare reason in `erro`, which Salvar wraps with the target's name. Both build the
 * same sheet, so a change of layout in one belongs in the other too.
 */
#include "ExportaPlanilha.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>
#include <xlsxwriter.h>
#include <zip.h>

#include "ArquivoComum.h"
#include "GravacaoKit.h"
#include "MotivoSistema.h"
#include "ServicoMensagens.h"

namespace kit {

namespace {

// Far above any list's sheet: a bound for reading back what the libraries wrote.
constexpr std::uintmax_t kTamanhoMaximo = std::uintmax_t{1} << 30;

// A function-local static is built on first use, so no other static object can meet it unmade. It
// comes back by reference, which lets DefinirEscolhaArquivo replace it in place for the whole
// process.
ExportaPlanilha::EscolhaArquivo& Escolha() {
    static ExportaPlanilha::EscolhaArquivo escolha = [](QWidget* dono, bool& ods) {
        const QString excel = QStringLiteral("Excel (*.xlsx)"), odsFiltro = QStringLiteral("ODS (*.ods)");
        QString filtro;
        const QString arquivo =
            QFileDialog::getSaveFileName(dono, {}, {}, excel + QStringLiteral(";;") + odsFiltro, &filtro);
        // The filter picked in the dialog decides the format, whatever extension was typed:
        // "lista.xlsx" under the ODS filter gives `ods` true, and NomeArquivo later makes it
        // "lista.ods".
        ods = filtro == odsFiltro;
        return arquivo;
    };
    return escolha;
}

// A sheet name both formats take: no []:*?/\ and at most 31 characters.
QString NomeAba(const QString& titulo) {
    QString n = titulo;
    // One underscore per refused character keeps the length, so "E/S [1]" becomes "E_S _1_" before
    // the cut.
    for (QChar& c : n)
        if (QStringLiteral("[]:*?/\\").contains(c))
            c = u'_';
    n = n.left(31);
    return n.isEmpty() ? QStringLiteral("Plan1") : n;
}

std::string Utf8(const QString& t) {
    return t.toStdString();
}

// Both values go into one `arg` call, which fills the places in a single pass: a file named
// "100%2.ods" is not mistaken for the place of the reason.
QString Mensagem(const QString& arquivo, const QString& motivo) {
    return QStringLiteral("Não foi possível salvar o arquivo '%1': %2")
        .arg(QDir::toNativeSeparators(arquivo), motivo);
}

// pugixml may deliver a document in several pieces, so each write appends to the bytes before it.
struct XmlTexto : pugi::xml_writer {
    QByteArray bytes;
    void write(const void* dados, size_t tamanho) override {
        bytes.append(static_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    }
};

QByteArray Xml(const pugi::xml_document& doc) {
    XmlTexto t;
    doc.save(t, "", pugi::format_raw, pugi::encoding_utf8);
    return t.bytes;
}

} // namespace

void ExportaPlanilha::DefinirEscolhaArquivo(EscolhaArquivo escolha) {
    Escolha() = std::move(escolha);
}

// Only the last suffix is replaced: "lista.v2.xlsx" for ODS loses 4 characters and the dot,
// leaving "lista.v2", and becomes "lista.v2.ods". A plain "lista" is kept whole and gets the
// extension. QFileInfo looks at the file name alone, so a dot in a folder's name does not count.
QString ExportaPlanilha::NomeArquivo(const QString& escolhido, Formato formato) {
    const QFileInfo info(escolhido);
    const QString base = info.completeSuffix().isEmpty()
                             ? escolhido
                             : escolhido.left(escolhido.size() - info.suffix().size() - 1);
    return base + (formato == Formato::Ods ? QStringLiteral(".ods") : QStringLiteral(".xlsx"));
}

bool ExportaPlanilha::Salvar(Formato formato, const QString& arquivo, QString& erro) const {
    // The libraries write a file of their own choosing: in a folder of ours alone, then the bytes
    // go to the target through the one writer.
    errno = 0;
    QTemporaryDir pasta;
    if (!pasta.isValid()) {
        // `errno` was zeroed before the folder was made, so a value here does not come from an
        // earlier call; EIO stands in when the failure set none.
        erro = Mensagem(arquivo, QString::fromStdString(sistema::Motivo(errno != 0 ? errno : EIO)));
        return false;
    }
    // The folder is new and unique, so a fixed name cannot collide. It is deleted with its content
    // on every return, which is why the bytes are read back before leaving.
    const QString temporario = pasta.filePath(QStringLiteral("planilha"));
    if (!(formato == Formato::Ods ? SalvarOds(temporario, erro) : SalvarXlsx(temporario, erro))) {
        erro = Mensagem(arquivo, erro);
        return false;
    }
    std::string bytes;
    if (arquivo::LerArquivoComum(std::filesystem::path(QFile::encodeName(temporario).toStdString()),
                                 kTamanhoMaximo, bytes) != arquivo::Leitura::Lido) {
        erro = Mensagem(arquivo, QStringLiteral("o arquivo gerado não pôde ser lido"));
        return false;
    }
    return GravarArquivo(arquivo, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &erro);
}

// Once the workbook exists there is no return before workbook_close, which writes the file and
// also frees the workbook with its sheet and formats. Errors are gathered in `r` meanwhile; the
// first is kept, so a later one does not hide the cause.
bool ExportaPlanilha::SalvarXlsx(const QString& arquivo, QString& erro) const {
    lxw_workbook* livro = workbook_new(arquivo.toLocal8Bit().constData());
    if (livro == nullptr) {
        erro = QStringLiteral("o arquivo não pôde ser criado");
        return false;
    }
    const std::string aba = Utf8(NomeAba(titulo));
    lxw_worksheet* folha = workbook_add_worksheet(livro, aba.c_str());
    lxw_format* negrito = workbook_add_format(livro);
    lxw_format* normal = workbook_add_format(livro);
    for (lxw_format* f : {negrito, normal}) {
        format_set_font_name(f, "Calibri");
        format_set_font_size(f, 10);
        format_set_align(f, LXW_ALIGN_CENTER);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    }
    format_set_bold(negrito);
    format_set_text_wrap(negrito);

    lxw_error r = LXW_NO_ERROR;
    const auto registrar = [&r](lxw_error e) {
        if (r == LXW_NO_ERROR)
            r = e;
    };
    const auto colunas = static_cast<lxw_col_t>(std::max<qsizetype>(1, cabecalhos.size()));
    if (folha == nullptr) {
        r = LXW_ERROR_SHEETNAME_LENGTH_EXCEEDED;
    } else {
        registrar(worksheet_set_column_pixels(folha, 0, colunas - 1, static_cast<uint32_t>(larguraColuna),
                                              nullptr));
        const std::string t = Utf8(titulo);
        // The library refuses to merge a single cell, so a one-column title is written as a plain
        // string.
        if (colunas > 1)
            registrar(worksheet_merge_range(folha, 0, 0, 0, colunas - 1, t.c_str(), negrito));
        else
            registrar(worksheet_write_string(folha, 0, 0, t.c_str(), negrito));
        for (qsizetype c = 0; c < cabecalhos.size(); ++c)
            registrar(worksheet_write_string(folha, 2, static_cast<lxw_col_t>(c), Utf8(cabecalhos[c]).c_str(),
                                             negrito));
        // Rows count from 0, so the first list row lands on index 3, shown as row 4. Texts beyond
        // the captions are dropped and a short row leaves its last cells unwritten. Values go in
        // as strings, so "0012" keeps its zeros.
        for (qsizetype l = 0; l < linhas.size(); ++l)
            for (qsizetype c = 0; c < linhas[l].size() && c < cabecalhos.size(); ++c)
                registrar(worksheet_write_string(folha, static_cast<lxw_row_t>(3 + l),
                                                 static_cast<lxw_col_t>(c), Utf8(linhas[l][c]).c_str(),
                                                 normal));
    }
    // Closing writes the file: its answer is the export's.
    registrar(workbook_close(livro));
    if (r != LXW_NO_ERROR) {
        erro = QString::fromUtf8(lxw_strerror(r));
        return false;
    }
    return true;
}

bool ExportaPlanilha::SalvarOds(const QString& arquivo, QString& erro) const {
    const char* const kOffice = "urn:oasis:names:tc:opendocument:xmlns:office:1.0";
    const QByteArray mimetype = "application/vnd.oasis.opendocument.spreadsheet";

    pugi::xml_document manifesto;
    auto m = manifesto.append_child("manifest:manifest");
    m.append_attribute("xmlns:manifest") = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    m.append_attribute("manifest:version") = "1.2";
    const auto entrada = [&](const char* caminho, const char* tipo) {
        auto e = m.append_child("manifest:file-entry");
        e.append_attribute("manifest:full-path") = caminho;
        e.append_attribute("manifest:media-type") = tipo;
    };
    // The root entry must carry the same type as the `mimetype` part. A new content part needs an
    // entry here as well as a place in `partes` and `nomes`.
    entrada("/", mimetype.constData());
    entrada("content.xml", "text/xml");
    entrada("styles.xml", "text/xml");

    // Each part is a document of its own and must declare its prefixes again. pugixml does not
    // check namespaces, so a forgotten one would only show when a reader opens the file.
    const auto raiz = [&](pugi::xml_document& d, const char* nome) {
        auto r = d.append_child(nome);
        r.append_attribute("xmlns:office") = kOffice;
        r.append_attribute("xmlns:style") = "urn:oasis:names:tc:opendocument:xmlns:style:1.0";
        r.append_attribute("xmlns:table") = "urn:oasis:names:tc:opendocument:xmlns:table:1.0";
        r.append_attribute("xmlns:text") = "urn:oasis:names:tc:opendocument:xmlns:text:1.0";
        r.append_attribute("xmlns:fo") = "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0";
        r.append_attribute("office:version") = "1.2";
        return r;
    };
    pugi::xml_document estilos;
    raiz(estilos, "office:document-styles").append_child("office:styles");

    pugi::xml_document conteudo;
    auto doc = raiz(conteudo, "office:document-content");
    auto automaticos = doc.append_child("office:automatic-styles");
    // Pixels become centimetres at 96 per inch: 100 gives 100 * 2.54 / 96 = "2.646cm", with a
    // decimal point in every locale.
    const QString largura = QString::number(larguraColuna * 2.54 / 96.0, 'f', 3) + QStringLiteral("cm");
    {
        auto co = automaticos.append_child("style:style");
        co.append_attribute("style:name") = "co1";
        co.append_attribute("style:family") = "table-column";
        co.append_child("style:table-column-properties").append_attribute("style:column-width") =
            Utf8(largura).c_str();
    }
    for (int i = 0; i < 2; ++i) {
        auto ce = automaticos.append_child("style:style");
        ce.append_attribute("style:name") = i == 0 ? "ce0" : "ce1";
        ce.append_attribute("style:family") = "table-cell";
        auto celula = ce.append_child("style:table-cell-properties");
        celula.append_attribute("style:vertical-align") = "middle";
        celula.append_attribute("fo:wrap-option") = i == 0 ? "wrap" : "no-wrap";
        ce.append_child("style:paragraph-properties").append_attribute("fo:text-align") = "center";
        auto texto = ce.append_child("style:text-properties");
        texto.append_attribute("style:font-name") = "Calibri";
        texto.append_attribute("fo:font-family") = "Calibri";
        texto.append_attribute("fo:font-size") = "10pt";
        texto.append_attribute("fo:font-weight") = i == 0 ? "bold" : "normal";
    }
    auto tabela =
        doc.append_child("office:body").append_child("office:spreadsheet").append_child("table:table");
    tabela.append_attribute("table:name") = Utf8(NomeAba(titulo)).c_str();
    const int colunas = static_cast<int>(std::max<qsizetype>(1, cabecalhos.size()));
    auto col = tabela.append_child("table:table-column");
    col.append_attribute("table:style-name") = "co1";
    col.append_attribute("table:number-columns-repeated") = colunas;
    const auto celula = [](pugi::xml_node linha, const QString& texto, const char* estilo) {
        auto c = linha.append_child("table:table-cell");
        c.append_attribute("table:style-name") = estilo;
        c.append_attribute("office:value-type") = "string";
        c.append_child("text:p").text() = Utf8(texto).c_str();
        return c;
    };
    auto l0 = tabela.append_child("table:table-row");
    // The title spans all columns and the cells under it are still counted: with 5 captions, one
    // cell spanning 5 and one covered cell repeated 4 times. With a single column the repeat would
    // be 0, so that element is left out.
    celula(l0, titulo, "ce0").append_attribute("table:number-columns-spanned") = colunas;
    if (colunas > 1)
        l0.append_child("table:covered-table-cell").append_attribute("table:number-columns-repeated") =
            colunas - 1;
    tabela.append_child("table:table-row")
        .append_child("table:table-cell")
        .append_attribute("table:number-columns-repeated") = colunas;
    auto l2 = tabela.append_child("table:table-row");
    for (const QString& c : cabecalhos)
        celula(l2, c, "ce0");
    for (const QStringList& linha : linhas) {
        auto l = tabela.append_child("table:table-row");
        for (qsizetype c = 0; c < linha.size() && c < cabecalhos.size(); ++c)
            celula(l, linha[c], "ce1");
    }

    // libzip reads the buffers when the archive is closed: they live until then.
    const QByteArray partes[] = {mimetype, Xml(manifesto), Xml(conteudo), Xml(estilos)};
    // Same order as `partes`, with the media type first; the loop pairs them by index.
    const char* const nomes[] = {"mimetype", "META-INF/manifest.xml", "content.xml", "styles.xml"};
    int codigo = 0;
    zip_t* zip = zip_open(arquivo.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &codigo);
    if (zip == nullptr) {
        zip_error_t e;
        zip_error_init_with_code(&e, codigo);
        erro = QString::fromUtf8(zip_error_strerror(&e));
        zip_error_fini(&e);
        return false;
    }
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
        // The final 0 tells libzip not to free the buffer, which stays owned by its QByteArray.
        zip_source_t* fonte =
            zip_source_buffer(zip, partes[i].constData(), static_cast<zip_uint64_t>(partes[i].size()), 0);
        const zip_int64_t indice =
            fonte != nullptr ? zip_file_add(zip, nomes[i], fonte, ZIP_FL_ENC_UTF_8) : -1;
        // The archive takes over a source only when the entry is added; after a failure it is
        // still ours to free.
        if (indice < 0) {
            if (fonte != nullptr)
                zip_source_free(fonte);
            ok = false;
        } else if (i == 0) {
            // The package's first entry, stored, so a reader finds its type at a fixed place.
            ok = zip_set_file_compression(zip, static_cast<zip_uint64_t>(indice), ZIP_CM_STORE, 0) == 0;
        }
    }
    if (!ok) {
        erro = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    if (zip_close(zip) != 0) {
        // A failed close leaves the archive open, so it must be discarded. The text is copied
        // first, because it belongs to the archive.
        erro = QString::fromUtf8(zip_strerror(zip));
        zip_discard(zip);
        return false;
    }
    return true;
}

void ExportaPlanilha::Exportar(QWidget* dono, const QString& mensagemSucesso) const {
    bool ods = false;
    const QString escolhido = Escolha()(dono, ods);
    if (escolhido.isEmpty())
        return;
    const Formato formato = ods ? Formato::Ods : Formato::Xlsx;
    QString erro;
    if (Salvar(formato, NomeArquivo(escolhido, formato), erro))
        MostrarMensagem(dono, Icone::Informacao, QCoreApplication::applicationName(), mensagemSucesso);
    else
        MostrarMensagem(dono, Icone::Erro, QCoreApplication::applicationName(), erro);
}

} // namespace kit
