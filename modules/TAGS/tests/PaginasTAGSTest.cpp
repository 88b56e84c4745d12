// The tags windows offscreen: the property page, the tags list and the payload repository page
// with its dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include <cstdio>
#include <functional>

#include "BlocoFalso.h"
#include "ContratoModulo.h"
#include "SemDireitoDeLer.h"
#include "ServicoDialogosTeste.h"
#include "TFrameTAGSMainEditor.h"
#include "TFrameTAGSPropertyEditor.h"
#include "TformAlterarPayload.h"

using kit::BlocoFalso;
using payload::RepositorioPayload;

namespace {

const QString kTG = QStringLiteral("tags");

class PaginasTAGS : public ::testing::Test, public teste::ComAplicacao {};

// Answers the next modal dialog: fills it, then presses its button.
void Responder(std::function<void(tags::TformAlterarPayload&)> acao) {
    // The zero timer fires once the dialog's exec runs its event loop, so Responder has to be
    // called before the Novo or Alterar that opens the dialog.
    QTimer::singleShot(0, [acao] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // The dialog class declares no Q_OBJECT, so qobject_cast serves only for QDialog and
        // dynamic_cast does the last step.
        auto* f = dynamic_cast<tags::TformAlterarPayload*>(d);
        ASSERT_NE(f, nullptr);
        acao(*f);
        // Still visible means that no save was accepted. Closing it here lets exec return;
        // otherwise the test would hang.
        if (f->isVisible())
            f->done(tags::TformAlterarPayload::kCancelar);
    });
}

// What lies at `caminho`: the md5 of its bytes, or that nothing does.
QString Estado(const QString& caminho) {
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("nada");
    // The digest only serves to compare a file's bytes before and after an action.
    QCryptographicHash md5(QCryptographicHash::Md5);
    md5.addData(&f);
    return QString::fromLatin1(md5.result().toHex());
}

// Fills the dialog and presses Salvar, so the dialog's own checks run. It can be called several
// times on one dialog, since refused input leaves it open.
void Preencher(tags::TformAlterarPayload& f, const QString& nome, const QString& texto) {
    auto* edit = f.findChild<QLineEdit*>("editName");
    // When an entry is being changed its name is locked, so `nome` is ignored and callers pass {}.
    if (!edit->isReadOnly())
        edit->setText(nome);
    f.findChild<QPlainTextEdit*>("payloadData")->setPlainText(texto);
    f.findChild<QPushButton*>("btnSalvar")->click();
}

} // namespace

TEST_F(PaginasTAGS, PropertyPageWritesTheNameAsTyped) {
    BlocoFalso b;
    b.ValorModulo(kTG, "name", "Tag_3");
    tags::TFrameTAGSPropertyEditor p(&b, nullptr);
    auto* edit = p.findChild<QLineEdit*>("editName");
    EXPECT_EQ(edit->text(), "Tag_3");
    edit->setText(" Sala 1 ");
    EXPECT_TRUE(p.Aplicar());
    // The spaces around the name reach the block untouched, in a single write.
    EXPECT_EQ(b.escritas, QStringList({"tags.name= Sala 1 "}));
    p.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameTAGSPropertyEditor.png"));

    // A name the controller cannot hold is refused by its field.
    b.escritas.clear();
    // The subscript two is the character the check refuses; the message names both the field and
    // the character.
    edit->setText(QString::fromUtf8("Sala ₂"));
    auto& m = teste::Mensagens();
    EXPECT_FALSE(p.Aplicar());
    EXPECT_EQ(m.mensagens, QStringList({QString::fromUtf8(
                               "Campo Name: o caractere \"₂\" não pode ser gravado no equipamento.")}));
    // The earlier writes were cleared above, so an empty list proves that the refused name was not
    // stored.
    EXPECT_TRUE(b.escritas.isEmpty());
}

TEST_F(PaginasTAGS, TagsListShowsEveryBlockAndSortsOrdinally) {
    ListaBlocosModulo blocos;
    // A null name or type leaves that parameter unset on the block, which is the case the list
    // shows as "Erro".
    const std::vector<std::tuple<QString, QString, QString>> dados = {
        {"D2", "beta", "int"}, {"D1", {}, "bool"}, {"D3", "Alfa", {}}, {"D1", "Ébano", "float"}};
    for (const auto& [diagrama, nome, tipo] : dados) {
        auto* b = new BlocoFalso("TAG", 1, diagrama);
        if (!nome.isNull())
            b->ValorModulo(kTG, "name", nome);
        if (!tipo.isNull())
            b->Padrao(kTG, "type", tipo);
        blocos.Add(b);
    }
    // The PAYLOADs tab is not opened in this test, so the repository given here is not listed.
    tags::TFrameTAGSMainEditor janela(blocos, nullptr, RepositorioPayload(QString()));
    auto* arvore = janela.findChild<QTreeWidget*>("vtTags");
    ASSERT_EQ(arvore->topLevelItemCount(), 4);
    auto linha = [&](int i) {
        const QTreeWidgetItem* it = arvore->topLevelItem(i);
        return QStringList({it->text(0), it->text(1), it->text(2)});
    };
    // Before any sorting the rows follow the project's order, D2 first, even though D1 would sort
    // ahead of it.
    EXPECT_EQ(linha(0), QStringList({"D2", "beta", "int"}));
    EXPECT_EQ(linha(1), QStringList({"D1", "Erro", "bool"}));
    EXPECT_EQ(linha(2), QStringList({"D3", "Alfa", "Erro"}));
    arvore->sortByColumn(1, Qt::AscendingOrder);
    QStringList ordem;
    for (int i = 0; i < 4; ++i)
        ordem << arvore->topLevelItem(i)->text(1);
    // Without case the order is alfa, beta, erro; "Ébano" comes last because its first letter has
    // a higher code than the ASCII letters. The "Erro" of the unnamed block sorts like any other
    // text.
    EXPECT_EQ(ordem, QStringList({"Alfa", "beta", "Erro", "Ébano"}));
    janela.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameTAGSMainEditor.png"));
}

TEST_F(PaginasTAGS, PayloadPageCreatesChangesAndRemovesEntries) {
    QTemporaryDir dir;
    const RepositorioPayload repo(dir.path() + "/Dravik");
    ListaBlocosModulo blocos;
    tags::TFrameTAGSMainEditor janela(blocos, nullptr, repo);
    // Switching to the tab is what fills the list; the constructor alone leaves it empty.
    janela.findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* lista = janela.findChild<QListWidget*>("listaPayloads");
    auto* memo = janela.findChild<QPlainTextEdit*>("payloadData");
    EXPECT_EQ(lista->count(), 0);
    janela.Alterar(); // nothing selected: nothing happens
    janela.Remover();

    auto& mensagens = teste::Mensagens();
    // The dialog's checks: empty name, a name that would leave the folder, blank payload.
    Responder([](tags::TformAlterarPayload& f) {
        // All three attempts go to the same open dialog, each refused by a check. Responder then
        // cancels it, so Novo returns without saving.
        Preencher(f, "  ", "x");
        Preencher(f, "../fora", "x");
        Preencher(f, "ok", " \n \n");
    });
    janela.Novo();
    // The messages come in the order of the attempts: blank name, name with a path, blank payload.
    EXPECT_EQ(mensagens.mensagens, QStringList({"Nome inválido", "Nome inválido", "Payload inválido"}));
    EXPECT_TRUE(repo.Listar().isEmpty());
    // From the Dravik folder "../fora" would land one level up, directly in the temporary folder.
    EXPECT_FALSE(QFile::exists(dir.path() + "/fora.payload"));

    Responder([](tags::TformAlterarPayload& f) { Preencher(f, "status", "{\"s\": 1}\nfim"); });
    janela.Novo();
    Responder([](tags::TformAlterarPayload& f) { Preencher(f, "alarme", QString::fromUtf8("温度 alto")); });
    janela.Novo();
    ASSERT_EQ(lista->count(), 2);
    // The list is sorted, so "alarme" comes before "status" although it was created later, and its
    // text is the one previewed.
    EXPECT_EQ(lista->item(0)->text(), "alarme");
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("温度 alto"));

    // Selects "status", the entry that the following Alterar and Remover act on.
    lista->setCurrentRow(1);
    EXPECT_EQ(memo->toPlainText(), "{\"s\": 1}\nfim");
    Responder([](tags::TformAlterarPayload& f) {
        EXPECT_TRUE(f.findChild<QLineEdit*>("editName")->isReadOnly());
        EXPECT_EQ(f.Nome(), "status");
        Preencher(f, {}, "novo");
    });
    janela.Alterar();
    QString texto;
    ASSERT_TRUE(repo.Carregar("status", texto));
    // The file keeps each line ended by CR LF, so "novo" is read back as "novo\r\n", while the
    // preview below shows it without the line end.
    EXPECT_EQ(texto, "novo\r\n");
    EXPECT_EQ(memo->toPlainText(), "novo");
    janela.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameTAGSMainEditor_payloads.png"));

    // Alterar did not rebuild the list, so "status" is still the current row and is the one
    // removed.
    janela.Remover();
    EXPECT_EQ(repo.Listar(), QStringList({"alarme"}));
    EXPECT_EQ(lista->count(), 1);
}

// An entry the page cannot read (too large to be a payload, refused by the system or gone since it
// was listed) is said, by its name and why, in place of its text and at Alterar, which opens no
// edit of it: its file stays as it was.
TEST_F(PaginasTAGS, AnEntryThatCannotBeReadIsSaidAndNeverReplaced) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/Dravik";
    const RepositorioPayload repo(pasta);
    // The names are already in sorted order, so they take rows 0 to 3 as written; the cases below
    // rely on these numbers.
    for (const char* nome : {"grande", "ilegivel", "status", "sumiu"})
        ASSERT_TRUE(repo.Salvar(nome, "{\"s\": 1}"));
    QFile grande(pasta + "/grande.payload");
    // This is 17 bytes over the 16777216 that the expected message gives as the maximum, and it is
    // done before the page first lists the entries.
    ASSERT_TRUE(grande.resize(16777233)); // 16 MiB and 17 bytes
    ListaBlocosModulo blocos;
    tags::TFrameTAGSMainEditor janela(blocos, nullptr, repo);
    janela.findChild<QTabWidget*>()->setCurrentIndex(1);
    auto* lista = janela.findChild<QListWidget*>("listaPayloads");
    auto* memo = janela.findChild<QPlainTextEdit*>("payloadData");
    auto* motivo = janela.findChild<QLabel*>("motivoPayload");
    ASSERT_EQ(lista->count(), 4);
    // Listed, then refused by the system, or gone.
    ASSERT_TRUE(QFile::setPermissions(pasta + "/ilegivel.payload", {}));
    // Removed only after the page has listed it, so its row remains and selecting it meets a
    // missing file.
    ASSERT_TRUE(QFile::remove(pasta + "/sumiu.payload"));
    const teste::SemDireitoDeLer semDireito;
    ASSERT_TRUE(semDireito.Feito());

    // Row 2, "status", is left out because it stays readable; the end of the test uses it.
    const struct {
        int linha;
        QString porque; // after "O payload '<name>' não pôde ser lido: "
    } casos[] = {
        {0, QString::fromUtf8("O arquivo '%1/grande.payload' excede o tamanho máximo de 16777216 bytes.")},
        {1, QString::fromUtf8("Erro ao ler o arquivo '%1/ilegivel.payload': Permissão negada.")},
        {3, QString::fromUtf8("Arquivo '%1/sumiu.payload' não encontrado.")},
    };
    for (const auto& c : casos) {
        const QString nome = lista->item(c.linha)->text();
        SCOPED_TRACE(nome.toStdString());
        const QString arquivo = pasta + "/" + nome + ".payload";
        // Taken before the page acts, to compare with the state after Alterar.
        const QString antes = Estado(arquivo);
        const QString dito =
            QString::fromUtf8("O payload '%1' não pôde ser lido: ").arg(nome) + c.porque.arg(pasta);
        // For the first case row 0 is already current from the listing, so no change is signalled;
        // the reason was set when the tab opened.
        lista->setCurrentRow(c.linha);
        EXPECT_EQ(motivo->text(), dito);
        EXPECT_FALSE(motivo->isHidden());
        EXPECT_EQ(memo->toPlainText(), "");
        if (c.linha == 0)
            janela.grab().save(QStringLiteral(DRAVIK_SAIDA "/TFrameTAGSMainEditor_ilegivel.png"));

        // Alterar says it and opens no dialog; a dialog that opened would be an edit of nothing.
        auto& mensagens = teste::Mensagens();
        int dialogos = 0;
        // Watches for a modal dialog while Alterar runs. It counts the dialog and closes it, so a
        // wrongly opened one fails the count below instead of blocking the test.
        QTimer vigia;
        QObject::connect(&vigia, &QTimer::timeout, [&dialogos] {
            if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++dialogos;
                d->reject();
            }
        });
        vigia.start(10);
        janela.Alterar();
        vigia.stop();
        EXPECT_EQ(dialogos, 0);
        // Exactly one message is expected for each case, with the same words as the label in the
        // page.
        EXPECT_EQ(mensagens.mensagens, QStringList({dito}));
        EXPECT_EQ(Estado(arquivo), antes);
        // Alterar refreshes the preview after its failure, and the reason must still be there.
        EXPECT_EQ(motivo->text(), dito);
    }
    // A readable entry shows its text, and nothing else.
    lista->setCurrentRow(2);
    // Moving from an unreadable entry to a readable one has to hide the old reason as well as show
    // the text.
    EXPECT_TRUE(motivo->isHidden());
    EXPECT_EQ(memo->toPlainText(), "{\"s\": 1}");
}

// Alterar replaces only the file it read: one another program put at the name while the dialog
// was open stays, and the page says so.
TEST_F(PaginasTAGS, AlterarKeepsAFileThatChangedWhileItWasEdited) {
    QTemporaryDir dir;
    const QString pasta = dir.path() + "/Dravik";
    const RepositorioPayload repo(pasta);
    ASSERT_TRUE(repo.Salvar("status", "a"));
    ListaBlocosModulo blocos;
    tags::TFrameTAGSMainEditor janela(blocos, nullptr, repo);
    janela.findChild<QTabWidget*>()->setCurrentIndex(1);
    auto& mensagens = teste::Mensagens();
    // This runs while the dialog is open, after Alterar has read "a" and before it saves.
    Responder([&](tags::TformAlterarPayload& f) {
        QFile outro(pasta + "/outro");
        ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
        outro.write("de outro programa\r\n");
        outro.close();
        // rename puts a different file at the name in one step, replacing the one there;
        // QFile::rename would refuse because the target exists.
        ASSERT_EQ(::rename(QFile::encodeName(outro.fileName()).constData(),
                           QFile::encodeName(pasta + "/status.payload").constData()),
                  0);
        // The dialog accepts this text, so the refusal has to come from the repository's
        // comparison with the file read.
        Preencher(f, {}, "novo");
    });
    janela.Alterar();
    EXPECT_EQ(mensagens.mensagens,
              QStringList({QString::fromUtf8(
                               "O arquivo '%1/status.payload' mudou desde que foi lido: fica como está.")
                               .arg(pasta)}));
    QString texto;
    ASSERT_TRUE(repo.Carregar("status", texto));
    // The other program's bytes are intact: neither "a" nor "novo" took their place.
    EXPECT_EQ(texto, "de outro programa\r\n");
    // After the refused save the preview is read from the file again, so it shows the new content
    // without its final line end.
    EXPECT_EQ(janela.findChild<QPlainTextEdit*>("payloadData")->toPlainText(), "de outro programa");
}

TEST_F(PaginasTAGS, AlterarPayloadDialogScreenshot) {
    tags::TformAlterarPayload f(nullptr, "status", "a\r\nb\r\n");
    // The CR LF ends become plain newlines and the last one adds no empty line: "a\r\nb\r\n" is
    // edited as "a\nb".
    EXPECT_EQ(f.Texto(), "a\nb");
    f.grab().save(QStringLiteral(DRAVIK_SAIDA "/TformAlterarPayload.png"));
}
