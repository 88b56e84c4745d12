// The main editor offscreen: rows read from the blocks, "Erro" where a value is missing, sorting
// with numbers before texts, alternating colours by position, the print refused for an empty list
// and shown otherwise, the export of the sorted rows, and a picture of the list.

#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "AplicacaoTeste.h"
#include "BlocoFalso.h"
#include "ExportaPlanilha.h"
#include "ListaEditorTeste.h"
#include "ServicoDialogosTeste.h"
#include "TFrameBACSMainEditor2.h"

using bacs::TFrameBACSMainEditor2;
using kit::BlocoFalso;

namespace {

// Module name the blocks' values are filed under. The fake block logs a write as module, dot, key,
// so a priority shows up in its list as "bacs.priority1=".
const QString kB = QStringLiteral("bacs");

// Builds one block for a row. A null argument leaves that value unset instead of empty, which is
// how the tests get a row with "Erro" in it.
BlocoFalso* Bloco(const char* diagrama, const char* objeto, const char* subtipo, const char* instancia,
                  const char* nome) {
    auto* b = new BlocoFalso(QStringLiteral("B"), 1, QString::fromUtf8(diagrama));
    if (objeto)
        b->Padrao(kB, "object", objeto);
    if (subtipo)
        b->Padrao(kB, "subtype", subtipo);
    if (instancia)
        b->ValorModulo(kB, "instance", instancia);
    // Name and description come and go together: "Sala" also stores the description "d Sala", and
    // a null name leaves both cells without a value.
    if (nome)
        b->ValorModulo(kB, "name", nome).ValorModulo(kB, "description", QStringLiteral("d ") + nome);
    return b;
}

// Holds the list and the editor that reads it. Members are destroyed in reverse order, so the
// editor goes before the list it points to; keep blocos declared above editor. Tests that need
// rows fill blocos before the editor is built.
struct Editor : teste::ComAplicacao {
    ListaBlocosModulo blocos;
    std::unique_ptr<TFrameBACSMainEditor2> editor;
    QTreeWidget* vt = nullptr;

    void Criar() {
        // The second argument is the object told about changes; the double-click test passes one
        // and builds its editor itself instead of calling Criar.
        editor = std::make_unique<TFrameBACSMainEditor2>(&blocos, nullptr, nullptr);
        vt = editor->findChild<QTreeWidget*>("vt");
    }
    // Texts of one column from top to bottom, in the order the tree currently has them, so after a
    // sort it gives the sorted order.
    QStringList Coluna(int c) const {
        QStringList t;
        for (int i = 0; i < vt->topLevelItemCount(); ++i)
            t << vt->topLevelItem(i)->text(c);
        return t;
    }
};

} // namespace

// One block for each way a cell can turn out. Without a sort the rows stay in the order added, so
// l[n] and topLevelItem(n) both belong to the nth block.
TEST(BACSEditorPrincipal, RowsKindTextsAndErrors) {
    Editor e;
    e.blocos.Add(Bloco("D1", "av", "in", "2", "Sala"));
    e.blocos.Add(Bloco("D1", "sch", "bin2", "1", "Prog"));
    e.blocos.Add(Bloco("D2", "tlog", "in", "3", "Log"));
    e.blocos.Add(Bloco("D2", "bv", "ref", "4", "Ref"));
    // With neither name nor instance, and an object kind the list gives no text for, this row has
    // "Erro" in four cells, while its subtype still reads "Input".
    e.blocos.Add(Bloco("D3", "zeb", "in", nullptr, nullptr));
    e.blocos.Add(Bloco("D3", nullptr, "ext_bin", "5", "SemTipo"));
    e.Criar();
    ASSERT_NE(e.vt, nullptr);
    EXPECT_EQ(e.vt->headerItem()->text(4), "Instância");
    const QList<QStringList> l = e.editor->LinhasOrdenadas();
    ASSERT_EQ(l.size(), 6);
    EXPECT_EQ(l[0], QStringList({"D1", "Sala", "AnalogValue", "Input", "2", "d Sala"}));
    EXPECT_EQ(l[1], QStringList({"D1", "Prog", "Schedule", "Binary/Exc", "1", "d Prog"}));
    // mid(2, 2) takes the type and subtype cells. A trend log has no subtype text even though its
    // block stores "in", and "ref" gives an empty cell too, not "Erro".
    EXPECT_EQ(l[2].mid(2, 2), QStringList({"Trendlog", ""}));
    EXPECT_EQ(l[3].mid(2, 2), QStringList({"BinaryValue", ""}));
    EXPECT_EQ(l[4], QStringList({"D3", "Erro", "Erro", "Input", "Erro", "Erro"}));
    EXPECT_EQ(l[5].mid(2, 2), QStringList({"Erro", "Ext Binary"}));
    // Row 4 has "Erro" in its type cell, so that cell is red; the same column of a readable row
    // must not be.
    EXPECT_EQ(e.vt->topLevelItem(4)->foreground(2).color(), QColor(Qt::red));
    EXPECT_NE(e.vt->topLevelItem(0)->foreground(2).color(), QColor(Qt::red));
    // A picture of the list, for the eye.
    e.editor->resize(1152, 400);
    e.editor->grab().save(QStringLiteral(DRAVIK_SAIDA "/bacs_editor_principal.png"));
}

// A diagram renamed while the editor is open: its rows show the new name once the list is shown
// or painted again, and the other rows keep theirs.
TEST(BACSEditorPrincipal, ARenamedDiagramShowsItsNewName) {
    struct Renomeavel : BlocoFalso {
        QString nome = QStringLiteral("Antigo");
        // The name changes under the editor without any signal to it, so the row can only catch up
        // by asking the block again.
        QString GetNomeDiagrama() override { return nome; }
    };
    // Each way of refreshing gets its own editor and block, so the second pass cannot profit from
    // a name already updated by the first.
    for (const bool mostrarDeNovo : {true, false}) {
        SCOPED_TRACE(mostrarDeNovo ? "shown again" : "painted again");
        Editor e;
        auto* renomeado = new Renomeavel;
        renomeado->Padrao(kB, "object", "av").ValorModulo(kB, "name", "Sala");
        e.blocos.Add(renomeado);
        e.blocos.Add(Bloco("Outro", "bv", "in", "1", "Porta"));
        e.Criar();
        e.editor->show();
        EXPECT_EQ(e.Coluna(0), QStringList({"Antigo", "Outro"}));
        renomeado->nome = QStringLiteral("Novo");
        if (mostrarDeNovo) {
            e.editor->hide();
            e.editor->show();
        } else {
            e.vt->viewport()->grab(); // painted, as when the window is uncovered
            // Runs whatever the paint left queued, so the test accepts an update made after the
            // paint as well as one made during it.
            QApplication::processEvents();
        }
        EXPECT_EQ(e.Coluna(0), QStringList({"Novo", "Outro"}));
        EXPECT_EQ(e.Coluna(1), QStringList({"Sala", "Porta"}));
    }
}

// Instances are compared as numbers where they are numbers: 2 comes before 10, while a text
// comparison would put "10" first.
TEST(BACSEditorPrincipal, SortsNumbersBeforeTextsAndRecolours) {
    Editor e;
    // The "Erro" entry is passed as a null instance, so its cell gets the text from a missing
    // value and not from a stored one.
    for (const char* i : {"10", "Erro", "2", "abc", "-1", "2"})
        e.blocos.Add(Bloco("D", "av", "in", QString(i) == "Erro" ? nullptr : i, "N"));
    e.Criar();
    e.vt->sortByColumn(4, Qt::AscendingOrder);
    // Texts follow all the numbers, and "Erro" stands before "abc", which a comparison ignoring
    // case would turn round.
    EXPECT_EQ(e.Coluna(4), QStringList({"-1", "2", "2", "10", "Erro", "abc"}));
    e.vt->sortByColumn(4, Qt::DescendingOrder);
    // Descending is the exact reverse, so here the texts come before the numbers.
    EXPECT_EQ(e.Coluna(4), QStringList({"abc", "Erro", "10", "2", "2", "-1"}));
    // Checked after two sorts: the colour must belong to the position, even rows one and odd rows
    // the other, and not travel with the item.
    for (int i = 0; i < e.vt->topLevelItemCount(); ++i)
        EXPECT_EQ(e.vt->topLevelItem(i)->background(1).color(),
                  i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
}

TEST(BACSEditorPrincipal, PrintRefusesAnEmptyListAndShowsThePreview) {
    Editor e;
    e.Criar();
    auto& mensagens = teste::Mensagens();
    e.editor->findChild<QPushButton*>("btnImprimir")->click();
    EXPECT_EQ(mensagens.mensagens, QStringList{"Não há propriedades para serem impressas."});

    Editor cheio;
    cheio.blocos.Add(Bloco("D", "av", "in", "1", "A"));
    cheio.Criar();
    // The same message list serves both halves of the test; without clearing it the refusal from
    // the empty editor would still be there at the last check.
    mensagens.mensagens.clear();
    // Both stay false if no modal window is up when the timer fires, so a preview that never opens
    // fails the test.
    bool previa = false, tela = false;
    // The preview is modal: it is closed as soon as it shows. It takes the screen.
    QTimer::singleShot(0, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            previa = w->objectName() == "previaImpressao";
            tela = w->isMaximized();
            w->close();
        }
    });
    // The click returns only once the preview is closed, so the timer had to be set before it; it
    // fires inside the preview's own event loop.
    cheio.editor->findChild<QPushButton*>("btnImprimir")->click();
    EXPECT_TRUE(previa);
    EXPECT_TRUE(tela);
    EXPECT_TRUE(mensagens.mensagens.isEmpty());
}

// Dez (10) is added before Dois (2), so the sort by instance really changes the order. The chooser
// function is replaced to keep a real file dialog from opening.
TEST(BACSEditorPrincipal, ExportWritesTheSortedRows) {
    Editor e;
    e.blocos.Add(Bloco("D", "av", "in", "10", "Dez"));
    e.blocos.Add(Bloco("D", "av", "in", "2", "Dois"));
    e.Criar();
    e.vt->sortByColumn(4, Qt::AscendingOrder);
    QTemporaryDir pasta;
    auto& mensagens = teste::Mensagens();
    for (const bool ods : {false, true}) {
        kit::ExportaPlanilha::DefinirEscolhaArquivo([&](QWidget*, bool& comoOds) {
            comoOds = ods;
            return pasta.filePath("lista.txt");
        });
        e.editor->findChild<QPushButton*>("btnExportar")->click();
    }
    EXPECT_EQ(mensagens.mensagens,
              QStringList({"Dados exportados com sucesso.", "Dados exportados com sucesso."}));
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath("lista.xlsx")));
    EXPECT_TRUE(QFileInfo::exists(pasta.filePath("lista.ods")));
    // A cancelled dialog writes nothing and says nothing.
    mensagens.mensagens.clear();
    // An empty path is how the chooser reports a cancelled dialog.
    kit::ExportaPlanilha::DefinirEscolhaArquivo([](QWidget*, bool&) { return QString(); });
    e.editor->findChild<QPushButton*>("btnExportar")->click();
    EXPECT_TRUE(mensagens.mensagens.isEmpty());
    // A place that cannot be written: the error is told, not a success.
    kit::ExportaPlanilha::DefinirEscolhaArquivo(
        [&](QWidget*, bool&) { return pasta.filePath("nao/ha.xlsx"); });
    e.editor->findChild<QPushButton*>("btnExportar")->click();
    ASSERT_EQ(mensagens.mensagens.size(), 1);
    EXPECT_TRUE(mensagens.mensagens[0].startsWith("Não foi possível salvar o arquivo"));
    // Row 0, cell 1 is the name in the first row: instance 2 sorts ahead of 10 by value, and the
    // failed export has not disturbed the order.
    EXPECT_EQ(e.editor->LinhasOrdenadas()[0][1], "Dois");
}

TEST(BACSEditorPrincipal, DoubleClickEditsTheRowsObjectInItsDialog) {
    // Counts the notifications. It is declared before the editor, so it is still alive when the
    // editor is destroyed.
    struct Aviso : NotificacaoModulo {
        int vezes = 0;
        void Modificado(ComponenteProjeto*) override { ++vezes; }
    } aviso;
    Editor e;
    BlocoFalso* b = Bloco("D1", "av", "in", "2", "Sala");
    b->ValorModulo(kB, "units", "62").Param("INIT_VALUE", "1,5");
    e.blocos.Add(b);
    e.editor = std::make_unique<TFrameBACSMainEditor2>(&e.blocos, &aviso, nullptr);
    e.vt = e.editor->findChild<QTreeWidget*>("vt");
    // Cancelled first: nothing written, nobody told; then saved: the row shows the new name.
    for (const bool salvar : {false, true}) {
        QString titulo;
        // Set before the double click, because the dialog is modal and the emit below does not
        // return until it closes. If no dialog appears, titulo stays empty and the title check
        // fails as well.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            titulo = d->windowTitle();
            d->findChild<QLineEdit*>("editName")->setText("Nova");
            d->findChild<QPushButton*>(salvar ? "btSalvar" : "btCancelar")->click();
        });
        emit e.vt->itemDoubleClicked(e.vt->topLevelItem(0), 3);
        EXPECT_EQ(titulo, "Propriedades do objeto");
        EXPECT_EQ(e.editor->LinhasOrdenadas()[0][1], salvar ? "Nova" : "Sala");
        // The count runs over both passes: still 0 after the cancel, then 1 after the save.
        EXPECT_EQ(aviso.vezes, salvar ? 1 : 0);
    }
}

// The units value "x" is no integer, so the page cannot be built: the user gets a message naming
// the value and the key, no dialog opens, and the block is left unwritten.
TEST(BACSEditorPrincipal, DoubleClickOnARowThatCannotOpenSaysWhy) {
    Editor e;
    BlocoFalso* b = Bloco("D1", "av", "in", "2", "Sala");
    b->ValorModulo(kB, "units", "x").Param("INIT_VALUE", "1,5");
    e.blocos.Add(b);
    e.Criar();
    auto& m = teste::Mensagens();
    emit e.vt->itemDoubleClicked(e.vt->topLevelItem(0), 3);
    EXPECT_EQ(
        m.mensagens,
        QStringList{"Não é possível abrir o objeto: o valor 'x' de \"units\" não é um inteiro válido!"});
    EXPECT_TRUE(b->escritas.isEmpty());
}

// A row opens its block's own page: a notification class its class page (its instance range and
// its priorities written), any other object the general page. "Salvar" closes the
// dialog only when the page took its values.
TEST(BACSEditorPrincipal, EachRowOpensItsBlocksOwnPage) {
    const struct {
        const char* objeto;
        const char* subtipo;
        const char* campo; // a field only that page has
    } casos[] = {
        {"notificationclass", nullptr, "editPriorityOffnormal"},
        {"av", "in", "editNotificationClass"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.objeto);
        Editor e;
        BlocoFalso* b = Bloco("D1", c.objeto, c.subtipo, "3", "Obj");
        b->ValorModulo(kB, "units", "62").Param("INIT_VALUE", "1,5");
        b->ValorModulo(kB, "destination_count", "1")
            .ValorModulo(kB, "destination0", "23456SD,00:00,23:59,Affff00,0,U,OFN");
        for (const char* p : {"priority1", "priority2", "priority3"})
            b->ValorModulo(kB, p, "7");
        e.blocos.Add(b);
        e.Criar();
        auto& m = teste::Mensagens();
        bool temCampo = false, abertoAposRecusa = false, fechado = false;
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            kit::ConferirPaginaCabe(*d);
            temCampo = d->findChild<QWidget*>(c.campo) != nullptr;
            // "x" is refused and the dialog must survive it; then 3, which lies in the range of
            // both pages, is accepted. The visibility is read between the two clicks.
            if (auto* instancia = d->findChild<QLineEdit*>("editInstance")) {
                instancia->setText("x");
                d->findChild<QPushButton*>("btSalvar")->click();
                abertoAposRecusa = d->isVisible();
                instancia->setText("3");
                d->findChild<QPushButton*>("btSalvar")->click();
            }
            fechado = !d->isVisible();
            // Closes a dialog that refused the second save too; otherwise its modal loop would
            // keep the test waiting instead of letting it fail.
            if (!fechado)
                d->reject();
        });
        b->escritas.clear();
        emit e.vt->itemDoubleClicked(e.vt->topLevelItem(0), 3);
        EXPECT_TRUE(temCampo);
        EXPECT_TRUE(abertoAposRecusa);
        EXPECT_TRUE(fechado);
        // Exactly one message, the refusal of "x"; the accepted save adds none.
        EXPECT_EQ(m.mensagens.size(), 1) << m.mensagens.join(" | ").toStdString();
        EXPECT_FALSE(b->escritas.isEmpty());
        const bool classe = QString(c.objeto) == "notificationclass";
        // A priority write must be there for the notification class and must be absent for the
        // general page, although both blocks store priorities.
        EXPECT_EQ(b->escritas.filter("bacs.priority1=").isEmpty(), !classe)
            << b->escritas.join(", ").toStdString();
    }
}
