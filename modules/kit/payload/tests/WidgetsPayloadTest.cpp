// The payload editor and the repository picker offscreen.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include "Medida.h"
#include "SemDireitoDeLer.h"
#include "ServicoDialogosTeste.h"
#include "TFrPayloadEditor.h"
#include "TformSelecionarPayloadRepositorio.h"

using payload::RepositorioPayload;
using payload::TformSelecionarPayloadRepositorio;
using payload::TFrPayloadEditor;

namespace {

// Qt widgets can be built only while a QApplication exists, so each test here runs on this
// fixture.
class WidgetsPayload : public ::testing::Test, public teste::ComAplicacao {};

} // namespace

TEST_F(WidgetsPayload, PickerAsksForAChoiceThenGivesItsText) {
    QTemporaryDir dir;
    const RepositorioPayload r(dir.path());
    ASSERT_TRUE(r.Salvar("status", "a\r\nb"));
    ASSERT_TRUE(r.Salvar("vazio", ""));
    auto& mensagens = teste::Mensagens();
    TformSelecionarPayloadRepositorio picker(nullptr, r);
    auto* combo = picker.findChild<QComboBox*>("comboPayload");
    auto* memo = picker.findChild<QPlainTextEdit*>("memoConteudo");
    EXPECT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->currentIndex(), -1);
    picker.Confirmar();
    EXPECT_EQ(mensagens.mensagens, QStringList({"É necessário selecionar um payload"}));
    // 0 is the result of a dialog that has not been closed. It differs from both kOk (1) and
    // kCancelar (2), so this shows that the picker stayed open.
    EXPECT_EQ(picker.result(), 0);
    // Entry 0 is "status". The preview is loaded within this call, so the memo can be checked on
    // the next line.
    combo->setCurrentIndex(0);
    EXPECT_EQ(memo->toPlainText(), "a\nb\n");
    EXPECT_FALSE(memo->isEnabled());
    picker.grab().save(QStringLiteral(DRAVIK_SAIDA "/TformSelecionarPayloadRepositorio.png"));
    picker.Confirmar();
    EXPECT_EQ(picker.result(), TformSelecionarPayloadRepositorio::kOk);
    // The memo's "a\nb\n" leaves with CRLF. The last break comes from the repository, as "a\r\nb"
    // was saved.
    EXPECT_EQ(picker.TextoEscolhido(), "a\r\nb\r\n");
    // "vazio" is a valid entry with no text, and must give "" rather than a lone line break.
    combo->setCurrentIndex(1);
    EXPECT_EQ(picker.TextoEscolhido(), "");
}

// The picker lists no link to a device. An entry that cannot be read once listed (it went away,
// or the system now refuses it) is said when chosen and is no longer chosen: OK then asks for a
// choice, never taking an empty payload for it.
TEST_F(WidgetsPayload, PickerTakesNoPayloadItCouldNotRead) {
    QTemporaryDir dir;
    const RepositorioPayload r(dir.path());
    ASSERT_TRUE(r.Salvar("fechado", "a"));
    ASSERT_TRUE(r.Salvar("sumiu", "b"));
    ASSERT_TRUE(QFile::link("/dev/null", dir.path() + "/nulo.payload"));
    auto& mensagens = teste::Mensagens();
    mensagens.mensagens.clear();
    // The names are read once, in the constructor. Both files must still be readable here and be
    // spoiled only afterwards, or they would not be listed at all.
    TformSelecionarPayloadRepositorio picker(nullptr, r);
    auto* combo = picker.findChild<QComboBox*>("comboPayload");
    auto* memo = picker.findChild<QPlainTextEdit*>("memoConteudo");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(combo->itemText(0), "fechado");
    EXPECT_EQ(combo->itemText(1), "sumiu");

    ASSERT_TRUE(QFile::setPermissions(dir.path() + "/fechado.payload", {}));
    ASSERT_TRUE(QFile::remove(dir.path() + "/sumiu.payload"));
    const teste::SemDireitoDeLer semDireito;
    ASSERT_TRUE(semDireito.Feito());
    const struct {
        int linha;
        QString dito;
    } casos[] = {
        {0, QString::fromUtf8(
                "O payload 'fechado' não pôde ser lido: Erro ao ler o arquivo '%1/fechado.payload': "
                "Permissão negada.")
                .arg(dir.path())},
        {1,
         QString::fromUtf8("O payload 'sumiu' não pôde ser lido: Arquivo '%1/sumiu.payload' não encontrado.")
             .arg(dir.path())},
    };
    // Each failure puts the index back to -1, so the next setCurrentIndex is a real change and
    // emits the signal that loads the entry.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linha);
        mensagens.mensagens.clear();
        combo->setCurrentIndex(c.linha);
        // Exactly one message: the reset to -1 runs the preview again, and that run must stay
        // silent.
        EXPECT_EQ(mensagens.mensagens, QStringList({c.dito}));
        EXPECT_EQ(combo->currentIndex(), -1);
        EXPECT_EQ(memo->toPlainText(), "");
        // Emptied again so that the list below holds only what Confirmar says.
        mensagens.mensagens.clear();
        picker.Confirmar();
        EXPECT_EQ(mensagens.mensagens, QStringList({"É necessário selecionar um payload"}));
        EXPECT_EQ(picker.result(), 0);
    }
}

TEST_F(WidgetsPayload, EditorKeepsCrLfAndGoesThroughFiles) {
    QTemporaryDir dir;
    TFrPayloadEditor editor(nullptr, 313);
    EXPECT_EQ(editor.height(), 313);
    editor.SetPayload("{\r\n  \"a\": 1\r\n}");
    // The memo keeps bare \n breaks inside, so CRLF has to be restored on the way out. No break is
    // added after the last line, unlike in the exported file.
    EXPECT_EQ(editor.GetPayload(), "{\r\n  \"a\": 1\r\n}");
    editor.Memo()->setPlainText(QString::fromUtf8("linha 1\nlinha ç"));
    EXPECT_EQ(editor.GetPayload(), QString::fromUtf8("linha 1\r\nlinha ç"));

    const QString arquivo = dir.filePath("saida.json");
    // Stands in for the file dialog. The function is static and so shared by all editors, and it
    // refers to this test's locals, so each test that imports or exports installs its own first.
    TFrPayloadEditor::DefinirEscolhaArquivo([&](QWidget*, bool) { return arquivo; });
    editor.ExportarArquivo();
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Export ends the last line with a CRLF that GetPayload does not have, and import takes that
    // one off again.
    EXPECT_EQ(f.readAll(), QString::fromUtf8("linha 1\r\nlinha ç\r\n").toUtf8());
    f.close();
    // Emptied so that the text checked below can come only from the file.
    editor.Memo()->clear();
    editor.ImportarArquivo();
    EXPECT_EQ(editor.GetPayload(), QString::fromUtf8("linha 1\r\nlinha ç"));

    // A file that cannot be read is reported and the text stays.
    auto& mensagens = teste::Mensagens();
    // The parent folder does not exist either, so the open must fail.
    TFrPayloadEditor::DefinirEscolhaArquivo([&](QWidget*, bool) { return dir.filePath("nao/existe"); });
    editor.ImportarArquivo();
    EXPECT_EQ(mensagens.mensagens.size(), 1);
    EXPECT_EQ(editor.GetPayload(), QString::fromUtf8("linha 1\r\nlinha ç"));
    // Cancelled: nothing happens.
    TFrPayloadEditor::DefinirEscolhaArquivo([](QWidget*, bool) { return QString(); });
    editor.ImportarArquivo();
    EXPECT_EQ(editor.GetPayload(), QString::fromUtf8("linha 1\r\nlinha ç"));
    editor.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrPayloadEditor.png"));
}

// What is exported is imported back the same, trailing empty lines included.
TEST_F(WidgetsPayload, ExportThenImportGivesTheSameText) {
    QTemporaryDir dir;
    TFrPayloadEditor editor(nullptr, 313);
    const QString arquivo = dir.filePath("ida-e-volta.txt");
    TFrPayloadEditor::DefinirEscolhaArquivo([&](QWidget*, bool) { return arquivo; });
    // Each line is ended, including an empty last one: "a\n" is the lines "a" and "", written as
    // "a\r\n\r\n". Import drops just one final break, so the count of trailing empty lines
    // survives. An empty text writes no bytes, which keeps it apart from "\n".
    const std::vector<std::pair<QString, QByteArray>> casos = {
        {"a", "a\r\n"},
        {"a\n", "a\r\n\r\n"},
        {"a\n\n", "a\r\n\r\n\r\n"},
        {"\n", "\r\n\r\n"},
        {"{\n  \"t\": 1\n}\n", "{\r\n  \"t\": 1\r\n}\r\n\r\n"},
        {"", ""},
    };
    // The same file is written each time, so the last case also shows that an export replaces what
    // was there: it must leave no bytes of the longer text before it.
    for (const auto& [texto, bytes] : casos) {
        SCOPED_TRACE(texto.toStdString());
        editor.Memo()->setPlainText(texto);
        const QString payload = editor.GetPayload();
        editor.ExportarArquivo();
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), bytes);
        // Different text is put in so that an import that did nothing would be noticed.
        editor.Memo()->setPlainText("outro");
        editor.ImportarArquivo();
        EXPECT_EQ(editor.Memo()->toPlainText(), texto);
        EXPECT_EQ(editor.GetPayload(), payload);
    }
}

// A FIFO or a device chosen for import is refused at once, with its name.
TEST_F(WidgetsPayload, ImportReadsOnlyRegularFiles) {
    QTemporaryDir dir;
    const QString fila = dir.filePath("fila.txt");
    ASSERT_EQ(::mkfifo(fila.toUtf8().constData(), 0600), 0);
    TFrPayloadEditor editor(nullptr, 313);
    editor.Memo()->setPlainText("fica");
    auto& mensagens = teste::Mensagens();
    mensagens.mensagens.clear();
    // Reading either one to its end would not finish: the FIFO has no writer and /dev/zero has no
    // end. The refusal must therefore rest on the kind of file, and the time limit shows that no
    // waiting took place.
    for (const QString& caminho : {fila, QStringLiteral("/dev/zero")}) {
        const Medida m("payload: " + caminho.toStdString());
        TFrPayloadEditor::DefinirEscolhaArquivo([&](QWidget*, bool) { return caminho; });
        editor.ImportarArquivo();
        EXPECT_LT(m.Milissegundos(), 5000.0);
    }
    // Fatal on a wrong count, since the next checks index the list.
    ASSERT_EQ(mensagens.mensagens.size(), 2);
    EXPECT_TRUE(mensagens.mensagens[0].contains("'" + fila + "' não é um arquivo comum: é um FIFO."))
        << mensagens.mensagens[0].toStdString();
    EXPECT_TRUE(mensagens.mensagens[1].contains("'/dev/zero' não é um arquivo comum: é um dispositivo."))
        << mensagens.mensagens[1].toStdString();
    EXPECT_EQ(editor.Memo()->toPlainText(), "fica");
}
