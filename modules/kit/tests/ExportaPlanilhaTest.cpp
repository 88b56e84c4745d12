// The spreadsheet export, read back as a spreadsheet program reads it: the .xlsx's sheet, shared
// texts and merged title; the .ods as an OpenDocument package (mimetype first and stored, a
// manifest) with its table. A failed export leaves the earlier file whole.

#include <gtest/gtest.h>

#include <map>

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <pugixml.hpp>
#include <zip.h>

#include "ExportaPlanilha.h"

using kit::ExportaPlanilha;

namespace {

// Builds the export most tests here save: the title, six headers and `linhas` rows. Row i holds
// "Objeto i" in the second column and i as text in the fifth. Row 0 alone has a description, with
// an accent, "<", "&", ">" and quotes, so that it tests both the escaping and the encoding; the
// other rows hold a null text there. With 0 rows just the title and the headers remain.
ExportaPlanilha Planilha(int linhas) {
    ExportaPlanilha p;
    p.titulo = QStringLiteral("Dados BACnet");
    p.cabecalhos = {"Diagrama", "Nome", "Tipo", "Subtipo", "Instância", "Descrição"};
    for (int i = 0; i < linhas; ++i)
        p.linhas.append({"Diagrama1", QStringLiteral("Objeto %1").arg(i), "AnalogValue", "Input",
                         QString::number(i), i == 0 ? QStringLiteral("Ação <&> \"x\"") : QString()});
    return p;
}

// A whole archive in memory. `entradas` finds an entry's bytes by name, but a map sorts its keys,
// so the archive's own order is kept apart: `ordem[i]` and `metodos[i]` are the name and the
// compression method of the same entry i.
struct Arquivo {
    std::map<std::string, std::string> entradas;
    std::vector<std::string> ordem;
    std::vector<zip_uint16_t> metodos;
};

// Reads every entry of the archive into `a`, unpacked. It gives false when the file does not open
// as a ZIP or an entry cannot be read to its full length. Entries are added to what `a` already
// holds, so callers pass a fresh Arquivo, and after a false result it may hold just the first
// entries.
bool LerZip(const QString& caminho, Arquivo& a) {
    int erro = 0;
    zip_t* z = zip_open(caminho.toLocal8Bit().constData(), ZIP_RDONLY, &erro);
    if (z == nullptr)
        return false;
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st);
        // st.size is the length after unpacking, so the buffer fits the whole entry and a single
        // read must return exactly that many bytes.
        std::string dados(st.size, '\0');
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (f == nullptr || zip_fread(f, dados.data(), st.size) != static_cast<zip_int64_t>(st.size)) {
            zip_close(z);
            return false;
        }
        zip_fclose(f);
        a.entradas[st.name] = dados;
        a.ordem.push_back(st.name);
        a.metodos.push_back(st.comp_method);
    }
    zip_close(z);
    return true;
}

// Cell texts of an .xlsx sheet by reference ("A1").
std::map<std::string, std::string> Celulas(const Arquivo& a) {
    // An .xlsx text cell has type "s" and holds an index into the shared texts, not the text
    // itself. They are therefore read first, in file order: a cell A1 with the value 0 shows
    // compartilhados[0].
    std::vector<std::string> compartilhados;
    pugi::xml_document ss;
    ss.load_string(a.entradas.at("xl/sharedStrings.xml").c_str());
    for (auto si : ss.child("sst").children("si"))
        compartilhados.push_back(si.child("t").text().get());
    pugi::xml_document folha;
    folha.load_string(a.entradas.at("xl/worksheets/sheet1.xml").c_str());
    // Cells of another type get no key, so the tests use count() to tell that a cell is blank. An
    // index beyond the shared texts makes at() throw, which fails the test.
    std::map<std::string, std::string> c;
    for (auto row : folha.child("worksheet").child("sheetData").children("row"))
        for (auto cel : row.children("c"))
            if (std::string(cel.attribute("t").value()) == "s")
                c[cel.attribute("r").value()] = compartilhados.at(cel.child("v").text().as_uint());
    return c;
}

} // namespace

// The extension of the chosen format replaces the one in the name, and is added when the name has
// none.
TEST(ExportaPlanilha, FileNameTakesTheFormatsExtension) {
    EXPECT_EQ(ExportaPlanilha::NomeArquivo("/tmp/lista.txt", ExportaPlanilha::Formato::Xlsx),
              "/tmp/lista.xlsx");
    EXPECT_EQ(ExportaPlanilha::NomeArquivo("/tmp/lista.txt", ExportaPlanilha::Formato::Ods),
              "/tmp/lista.ods");
    // The dot belongs to the folder x.d: the file name itself has no extension, so nothing is cut
    // and ".ods" is appended.
    EXPECT_EQ(ExportaPlanilha::NomeArquivo("/tmp/x.d/lista", ExportaPlanilha::Formato::Ods),
              "/tmp/x.d/lista.ods");
    EXPECT_EQ(ExportaPlanilha::NomeArquivo("lista.ods", ExportaPlanilha::Formato::Xlsx), "lista.xlsx");
}

// The layout under test is the title in row 1, a blank row 2, the headers in row 3 and the data
// from row 4 on. Three data rows thus fill rows 4 to 6, and A7 must not exist.
TEST(ExportaPlanilha, XlsxReadsBackWithTitleHeadersAndRows) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("lista.xlsx");
    QString erro;
    ASSERT_TRUE(Planilha(3).Salvar(ExportaPlanilha::Formato::Xlsx, arquivo, erro)) << erro.toStdString();
    Arquivo a;
    ASSERT_TRUE(LerZip(arquivo, a));
    pugi::xml_document livro;
    livro.load_string(a.entradas.at("xl/workbook.xml").c_str());
    auto abas = livro.child("workbook").child("sheets");
    EXPECT_EQ(std::distance(abas.children("sheet").begin(), abas.children("sheet").end()), 1);
    EXPECT_STREQ(abas.child("sheet").attribute("name").value(), "Dados BACnet");
    const auto c = Celulas(a);
    EXPECT_EQ(c.at("A1"), "Dados BACnet");
    EXPECT_EQ(c.count("A2"), 0u);
    const char* const cabecalhos[] = {"Diagrama", "Nome", "Tipo", "Subtipo", "Instância", "Descrição"};
    // Column letters are counted from 'A', so i = 5 reads F3, the last header.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(c.at(std::string(1, static_cast<char>('A' + i)) + "3"), cabecalhos[i]);
    EXPECT_EQ(c.at("B4"), "Objeto 0");
    // The text has been through an XML parser by now, so it compares equal only if the writer
    // escaped the markup characters.
    EXPECT_EQ(c.at("F4"), "Ação <&> \"x\"");
    // Row 6 is the third data row, i = 2. Celulas keeps just shared texts, so finding the key also
    // shows that the number was stored as text.
    EXPECT_EQ(c.at("E6"), "2");
    EXPECT_EQ(c.count("A7"), 0u);
    pugi::xml_document folha;
    folha.load_string(a.entradas.at("xl/worksheets/sheet1.xml").c_str());
    // The title is merged over the six columns, A to F.
    EXPECT_STREQ(folha.child("worksheet").child("mergeCells").child("mergeCell").attribute("ref").value(),
                 "A1:F1");
    EXPECT_FALSE(folha.child("worksheet").child("cols").child("col").empty());
}

TEST(ExportaPlanilha, OdsIsAnOpenDocumentPackage) {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath("lista.ods");
    QString erro;
    ASSERT_TRUE(Planilha(2).Salvar(ExportaPlanilha::Formato::Ods, arquivo, erro)) << erro.toStdString();
    Arquivo a;
    ASSERT_TRUE(LerZip(arquivo, a));
    // Checked with an ASSERT because the next lines index the first entry of both vectors.
    ASSERT_FALSE(a.ordem.empty());
    EXPECT_EQ(a.ordem[0], "mimetype");
    EXPECT_EQ(a.metodos[0], ZIP_CM_STORE);
    EXPECT_EQ(a.entradas["mimetype"], "application/vnd.oasis.opendocument.spreadsheet");
    // The name and the type sit at the fixed place a reader looks at: no extra field, no compression.
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A ZIP local file header has 30 fixed bytes, then the name, then the data. "mimetype" takes 8
    // bytes and the type 46, so the first 38 + 46 bytes less the leading 30 are the two texts run
    // together. An extra field would push the type away from the name.
    EXPECT_EQ(f.read(38 + 46).mid(30).toStdString(),
              "mimetypeapplication/vnd.oasis.opendocument.spreadsheet");

    pugi::xml_document manifesto;
    ASSERT_TRUE(manifesto.load_string(a.entradas.at("META-INF/manifest.xml").c_str()));
    std::map<std::string, std::string> entradas;
    // pugixml does not resolve namespaces: the prefix is part of the name, here and in the table
    // below, so the writer has to use these very prefixes.
    for (auto e : manifesto.child("manifest:manifest").children("manifest:file-entry"))
        entradas[e.attribute("manifest:full-path").value()] = e.attribute("manifest:media-type").value();
    EXPECT_EQ(entradas["/"], "application/vnd.oasis.opendocument.spreadsheet");
    EXPECT_EQ(entradas["content.xml"], "text/xml");

    pugi::xml_document conteudo;
    ASSERT_TRUE(conteudo.load_string(a.entradas.at("content.xml").c_str()));
    auto tabela = conteudo.child("office:document-content")
                      .child("office:body")
                      .child("office:spreadsheet")
                      .child("table:table");
    EXPECT_STREQ(tabela.attribute("table:name").value(), "Dados BACnet");
    std::vector<pugi::xml_node> linhas;
    for (auto l : tabela.children("table:table-row"))
        linhas.push_back(l);
    // Two rows before the data block's header, the title and the blank one, then the header row
    // and two data rows. ASSERT, since the rows are indexed next.
    ASSERT_EQ(linhas.size(), 2u + 3u);
    auto titulo = linhas[0].child("table:table-cell");
    EXPECT_STREQ(titulo.child("text:p").text().get(), "Dados BACnet");
    EXPECT_EQ(titulo.attribute("table:number-columns-spanned").as_int(), 6);
    EXPECT_TRUE(linhas[1].child("table:table-cell").child("text:p").empty());
    std::vector<std::string> cab;
    for (auto c : linhas[2].children("table:table-cell"))
        cab.push_back(c.child("text:p").text().get());
    EXPECT_EQ(cab,
              (std::vector<std::string>{"Diagrama", "Nome", "Tipo", "Subtipo", "Instância", "Descrição"}));
    // linhas[3] is the first data row; five steps on is its sixth cell, the description with the
    // special characters.
    auto dado = linhas[3].children("table:table-cell").begin();
    std::advance(dado, 5);
    EXPECT_STREQ(dado->child("text:p").text().get(), "Ação <&> \"x\"");
    EXPECT_STREQ(linhas[4].child("table:table-cell").attribute("table:style-name").value(), "ce1");
}

// With no data rows the sheet still has its head: one title cell and six headers make the 7 cells
// counted at the end.
TEST(ExportaPlanilha, EmptyListGivesTitleAndHeaders) {
    QTemporaryDir pasta;
    QString erro;
    ASSERT_TRUE(Planilha(0).Salvar(ExportaPlanilha::Formato::Xlsx, pasta.filePath("v.xlsx"), erro));
    Arquivo a;
    ASSERT_TRUE(LerZip(pasta.filePath("v.xlsx"), a));
    const auto c = Celulas(a);
    EXPECT_EQ(c.at("A1"), "Dados BACnet");
    EXPECT_EQ(c.at("F3"), "Descrição");
    EXPECT_EQ(c.size(), 7u);
}

// Both formats run in the same folder, and the listing at the end expects nothing there but the
// two good files. A temporary file left behind by one of the failed exports would show up in it.
TEST(ExportaPlanilha, ReplacesAnOldFileAndFailsWithoutLosingIt) {
    QTemporaryDir pasta;
    for (auto formato : {ExportaPlanilha::Formato::Xlsx, ExportaPlanilha::Formato::Ods}) {
        const QString arquivo = pasta.filePath(formato == ExportaPlanilha::Formato::Ods ? "a.ods" : "a.xlsx");
        {
            // The inner block closes the old file before the export replaces it.
            QFile velho(arquivo);
            ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
            velho.write("velho");
        }
        QString erro;
        ASSERT_TRUE(Planilha(1).Salvar(formato, arquivo, erro));
        Arquivo a;
        // "velho" is no ZIP archive, so a readable one proves that the old content was replaced.
        EXPECT_TRUE(LerZip(arquivo, a));
        // A target that cannot be replaced (a folder of that name) or a missing folder: an error, the
        // old target whole, no temporary file left.
        const QString ocupado = pasta.filePath("ocupado");
        // The inner folder is there to be looked for after the failed export, to show that the
        // target kept its content. On the second pass the path already exists, which mkpath also
        // reports as success.
        ASSERT_TRUE(QDir(pasta.path()).mkpath("ocupado/dentro"));
        EXPECT_FALSE(Planilha(1).Salvar(formato, ocupado, erro));
        EXPECT_TRUE(erro.contains("ocupado")) << erro.toStdString();
        EXPECT_TRUE(QDir(pasta.filePath("ocupado/dentro")).exists());
        EXPECT_FALSE(Planilha(1).Salvar(formato, pasta.filePath("nao/existe.ods"), erro));
        EXPECT_FALSE(erro.isEmpty());
    }
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({"a.ods", "a.xlsx"}));
}

// The export goes through a temporary file made for the owner alone: the file the user finds has
// the mode a file created in place gets (the umask's), or keeps the mode of the file it replaces.
TEST(ExportaPlanilha, NewFilesTakeTheUmaskAndReplacedFilesKeepTheirMode) {
    struct Caso {
        const char* arquivo;
        ExportaPlanilha::Formato formato;
        mode_t umask;
        int anterior; // -1: no file before
        mode_t esperado;
    };
    using F = ExportaPlanilha::Formato;
    // A new file gets 0666 less the umask: 022 gives 0644, 027 gives 0640 and 002 gives 0664. In
    // the last two cases the earlier file's mode wins over the umask: r.ods keeps 0644 although
    // 077 would give 0600.
    const Caso casos[] = {
        {"n.xlsx", F::Xlsx, 022, -1, 0644},   {"n.ods", F::Ods, 022, -1, 0644},
        {"m.xlsx", F::Xlsx, 027, -1, 0640},   {"m.ods", F::Ods, 002, -1, 0664},
        {"r.xlsx", F::Xlsx, 022, 0664, 0664}, {"r.ods", F::Ods, 077, 0644, 0644},
    };
    QTemporaryDir pasta;
    // The umask belongs to the whole process and can be read only by setting it, so the first call
    // also saves the value put back at the end.
    const mode_t antes = ::umask(022);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString arquivo = pasta.filePath(QString::fromLatin1(c.arquivo));
        if (c.anterior >= 0) {
            QFile velho(arquivo);
            ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
            velho.write("velho");
            velho.close();
            // The mode is set with chmod because the mode of a file being created is cut by the
            // umask, and 0664 under 022 would become 0644.
            ASSERT_EQ(::chmod(arquivo.toLocal8Bit().constData(), static_cast<mode_t>(c.anterior)), 0);
        }
        ::umask(c.umask);
        QString erro;
        // The result is kept and asserted after the umask is back at 022: a failing ASSERT leaves
        // the test at once and would otherwise leave the case's umask to later tests.
        const bool salvo = Planilha(1).Salvar(c.formato, arquivo, erro);
        ::umask(022);
        ASSERT_TRUE(salvo) << erro.toStdString();
        struct stat st {};
        ASSERT_EQ(::stat(arquivo.toLocal8Bit().constData(), &st), 0);
        // The mask drops the file type bits that stat puts in the same field. A failure prints the
        // mode in octal.
        EXPECT_EQ(st.st_mode & 0777, c.esperado) << std::oct << (st.st_mode & 0777);
    }
    ::umask(antes);
}
