// The block project's module reference dialog and its help editor.
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <utility>

#include "ApoioShell.h"

#include "CampoDigitado.h"
#include "DialogosRoteiro.h"
#include "ListasBloco.h"
#include "ModuloProjeto.h"
#include "ProjetoBloco.h"
#include "TFormEditDescricao.h"
#include "TFormModulo.h"
#include "TextoRtf.h"
#include "Textos.h"

namespace {

// Rows are read through the dialog's getters, not from the tree's cells, so these strings are what
// the caller would store. A value left empty therefore appears as "porta=-".
QStringList Linhas(const TFormModulo& f) {
    QStringList r;
    for (int i = 0; i < f.GetNumParams(); ++i)
        r << f.GetNomeParam(i) + '=' + f.GetValorParam(i);
    return r;
}

// The tests address the references by position: lista[0] is "mdbm", with a version of 2 and an
// empty "porta", and lista[1] is "bacs", without parameters. "bacs" is there to give the duplicate
// check a second name to clash with.
class Modulo : public ::testing::Test {
protected:
    Modulo() {
        ModuloProjeto* m = lista.AddModulo("mdbm");
        m->AddParam("version", "2");
        m->AddParam("porta", "");
        lista.AddModulo("bacs");
    }
    // Edits a cell in place as the user does: opens the editor, types, presses Enter.
    static void EditarCelula(TFormModulo& f, int linha, int coluna, const QString& texto) {
        // The column goes with the current item because btEditar is given no cell: it edits the
        // current one, column 0 being the name and column 1 the value.
        f.lvParams->setCurrentItem(f.lvParams->topLevelItem(linha), coluna);
        f.btEditar->click();
        // The editor is looked for as a line edit inside the viewport, so one left over from an
        // earlier edit could be taken for it. A failed ASSERT here leaves this helper only; the
        // calling test goes on.
        auto* editor = f.lvParams->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(editor, nullptr);
        editor->setText(texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits and closes its editor from the event loop.
        QApplication::processEvents();
        // processEvents does not deliver the deferred delete of the closed editor, so it is sent
        // by hand. Without it the old line edit could still be under the viewport at the next
        // call, and findChild could return it instead of the new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DialogosRoteiro dialogos;
    ListaModulos lista;
};

// The name check compares case: with "mdbm" in the list, "MDBM" is accepted as a new name. A
// reference being edited may keep its own name, as {0, "mdbm"} shows, but may not take the name of
// the other one, as {0, "bacs"} shows.
TEST_F(Modulo, TheNameHasFourCharactersAndNoOtherReferenceOfTheBlockHasIt) {
    struct Caso {
        int editado; // index in the list, -1 for a new reference
        QString nome;
        QString erro;
    } casos[] = {
        {-1, "abc", Texto(textos::kNomeModuloQuatroCaracteres)},
        {-1, "", Texto(textos::kNomeModuloQuatroCaracteres)},
        {-1, "mdbm", Texto(textos::kModuloJaExiste)},
        {-1, "MDBM", ""},
        {-1, "tags", ""},
        {0, "mdbm", ""},
        {0, "bacs", Texto(textos::kModuloJaExiste)},
        {0, "zeb0", ""},
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        // A null reference opens the dialog for a new one. The list is passed in both cases, for
        // it is where the duplicate check looks for other names.
        TFormModulo f(nullptr, c.editado < 0 ? nullptr : lista[static_cast<std::size_t>(c.editado)], &lista);
        f.edNome->setText(c.nome);
        f.btOK->click();
        const std::string nome = std::to_string(c.editado) + " " + c.nome.toStdString();
        if (c.erro.isEmpty()) {
            EXPECT_TRUE(dialogos.caixas.empty()) << nome;
            EXPECT_EQ(f.result(), QDialog::Accepted) << nome;
        } else {
            // A refusal is one error box and a dialog that was not accepted, so the user can
            // correct the name and try again.
            EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, c.erro}}))
                << nome;
            EXPECT_NE(f.result(), QDialog::Accepted) << nome;
        }
    }
    TFormModulo f(nullptr, nullptr, &lista);
    EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Módulo"));
    // The field stops at four characters while typing, so too long a name cannot be typed; the
    // length message is left for names that are too short, as "abc" or an empty one.
    QTest::keyClicks(f.edNome, "abcde");
    EXPECT_EQ(f.edNome->text(), "abcd");
}

TEST_F(Modulo, ParametersAreAddedNamedValuedAndRemoved) {
    TFormModulo f(nullptr, lista[0], &lista);
    f.show();
    EXPECT_EQ(f.edNome->text(), "mdbm");
    // An empty value shows "-", and "-" is what the row gives back.
    EXPECT_EQ(Linhas(f), QStringList({"version=2", "porta=-"}));
    auto* delegado = static_cast<QStyledItemDelegate*>(f.lvParams->itemDelegate());
    // The delegate turns an empty text into "-" when drawing, and leaves other texts as they are.
    EXPECT_EQ(delegado->displayText(QString(), QLocale()), "-");
    EXPECT_EQ(delegado->displayText(QStringLiteral("7"), QLocale()), "7");

    // A new reference starts without rows, and added rows get a name built from a number: three
    // clicks give Param1, Param2 and Param3.
    TFormModulo n(nullptr, nullptr, &lista);
    n.show();
    for (int i = 0; i < 3; ++i)
        n.btAdicionar->click();
    EXPECT_EQ(Linhas(n), QStringList({"Param1=-", "Param2=-", "Param3=-"}));
    // With Param2 removed its number is free, so the next added row is Param2 again and not
    // Param4. It goes to the end of the list, not back to its old place.
    n.lvParams->setCurrentItem(n.lvParams->topLevelItem(1));
    n.btRemover->click();
    n.btAdicionar->click();
    EXPECT_EQ(Linhas(n), QStringList({"Param1=-", "Param3=-", "Param2=-"}));
    n.lvParams->setCurrentItem(n.lvParams->topLevelItem(0));
    // The Delete key removes the current row as the button does. It is sent to the list itself,
    // since no cell is being edited.
    QTest::keyClick(n.lvParams, Qt::Key_Delete);
    EXPECT_EQ(Linhas(n), QStringList({"Param3=-", "Param2=-"}));

    // The cases run on the same dialog, each starting from the rows the previous one left. Row 0
    // is "Param3" at first: typing that same name is refused as a duplicate, just like typing the
    // "Param2" of the other row. An empty name is dropped without a message. Values are kept with
    // their spaces, as " 9600 " shows, and an emptied value reads "-" again.
    struct Caso {
        int linha, coluna;
        QString texto;
        QStringList linhas;
        bool recusado;
    } casos[] = {
        {0, 0, "Param3", {"Param3=-", "Param2=-"}, true},
        {0, 0, "Param2", {"Param3=-", "Param2=-"}, true},
        {0, 0, "", {"Param3=-", "Param2=-"}, false},
        {0, 0, "taxa", {"taxa=-", "Param2=-"}, false},
        {0, 1, " 9600 ", {"taxa= 9600 ", "Param2=-"}, false},
        {1, 1, "", {"taxa= 9600 ", "Param2=-"}, false},
        {0, 1, "", {"taxa=-", "Param2=-"}, false},
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        EditarCelula(n, c.linha, c.coluna, c.texto);
        EXPECT_EQ(Linhas(n), c.linhas) << c.texto.toStdString();
        EXPECT_EQ(dialogos.caixas.size(), c.recusado ? 1u : 0u) << c.texto.toStdString();
        // The emptiness test keeps a refusal that showed no box from indexing an empty vector: the
        // size check above has then already failed the case.
        if (c.recusado && !dialogos.caixas.empty()) {
            EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kParametroJaExiste));
        }
    }
}

// The block has no group. Its help has text in streams 0 and 1 while stream 2 is left unset, so
// the tests meet formatted, plain and empty pages.
class Ajuda : public ::testing::Test {
protected:
    Ajuda() : bloco(nullptr, "PID", "", "") {
        // A write to the help needs a licence for editing, asked for again at each write. The
        // result is dereferenced without a test, so this setup depends on an idle project being
        // granted it.
        bloco.SetAjuda(*bloco.Licenciar(Ato::Editar), 0,
                       "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 Um {\\b bloco} de controle\\par}");
        bloco.SetAjuda(*bloco.Licenciar(Ato::Editar), 1, "{\\rtf1 A control block\\par}");
        // The mark is cleared after the setup's own writes, so a project found modified later was
        // changed by the editor under test.
        bloco.SetModificado(false);
    }
    // Text is compared after parsing, because the stream the editor writes back need not use the
    // same RTF markup as the one it read.
    static QString TextoDe(const QByteArray& rtf) {
        QTextDocument d;
        LerRtf(rtf, d);
        return d.toPlainText();
    }
    static QTextCharFormat FormatoEm(const QByteArray& rtf, int posicao) {
        QTextDocument d;
        LerRtf(rtf, d);
        QTextCursor c(&d);
        // A cursor without a selection reports the format of the character before it, so the
        // cursor goes one past the wanted character: for posicao 3 it stands at 4 and reads the
        // "b" of "bloco".
        c.setPosition(posicao + 1);
        return c.charFormat();
    }
    ProgramaVazio programa;
    DialogosRoteiro dialogos;
    ProjetoBloco bloco;
};

TEST_F(Ajuda, EachPageEditsItsOwnStreamAndMarksTheProject) {
    TFormEditDescricao f(nullptr, &bloco);
    f.show();
    EXPECT_EQ(f.windowTitle(), "Ajuda");
    ASSERT_EQ(f.paginas->count(), 3);
    EXPECT_EQ(f.paginas->tabText(0), "PT");
    EXPECT_EQ(f.paginas->tabText(1), "EN");
    EXPECT_EQ(f.paginas->tabText(2), "ES");
    EXPECT_EQ(f.editores[0]->toPlainText(), "Um bloco de controle");
    EXPECT_EQ(f.editores[1]->toPlainText(), "A control block");
    EXPECT_TRUE(f.editores[2]->toPlainText().isEmpty());
    EXPECT_FALSE(bloco.GetModificado()) << "opening changes nothing";

    // The two other streams are taken after the window opened and compared byte by byte later, so
    // even a rewrite that kept their text would be noticed.
    const QByteArray pt = bloco.GetAjuda(0), es = bloco.GetAjuda(2);
    f.paginas->setCurrentIndex(1);
    f.editores[1]->moveCursor(QTextCursor::End);
    QTest::keyClicks(f.editores[1], " here");
    // The typed text is read from the project, not from the editor: the page writes to its stream
    // as it is edited, without a save command.
    EXPECT_EQ(TextoDe(bloco.GetAjuda(1)), "A control block here");
    EXPECT_EQ(bloco.GetAjuda(0), pt);
    EXPECT_EQ(bloco.GetAjuda(2), es);
    EXPECT_TRUE(bloco.GetModificado());
}

// Ctrl+Z right after opening: each page still holds what was read, and nothing is written.
TEST_F(Ajuda, UndoRightAfterOpeningChangesNothing) {
    TFormEditDescricao f(nullptr, &bloco);
    f.show();
    const QByteArray antes[] = {bloco.GetAjuda(0), bloco.GetAjuda(1), bloco.GetAjuda(2)};
    // The pages are tried in turn on one window. The third is empty, so undo is also tried where
    // nothing was read.
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        f.paginas->setCurrentIndex(i);
        QTextEdit* e = f.editores[static_cast<std::size_t>(i)];
        const QString lido = e->toPlainText();
        EXPECT_FALSE(e->document()->isModified());
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        // A second undo catches a load that left more than one step to take back, such as one for
        // the text and one for its format.
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(e->toPlainText(), lido);
        EXPECT_EQ(bloco.GetAjuda(i), antes[i]);
    }
    EXPECT_FALSE(bloco.GetModificado());
}

TEST_F(Ajuda, TheToolBarShowsAndSetsTheSelectionsStyle) {
    TFormEditDescricao f(nullptr, &bloco);
    f.show();
    QTextEdit* e = f.editores[0];
    // "bloco" is bold: the buttons show it, and showing it changes nothing.
    QTextCursor c = e->textCursor();
    // Positions 3 to 8 cover exactly "bloco" in "Um bloco de controle", the bold word of the
    // stream set by the fixture.
    c.setPosition(3);
    c.setPosition(8, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    EXPECT_TRUE(f.btNegrito->isChecked());
    EXPECT_FALSE(f.btItalico->isChecked());
    EXPECT_FALSE(bloco.GetModificado());
    f.btItalico->click();
    // The format is read back from the stream in the project, so the click is checked down to what
    // is stored. Italic must be added to the bold that was there, and position 0, outside the
    // selection, must stay upright.
    QTextCharFormat fmt = FormatoEm(bloco.GetAjuda(0), 3);
    EXPECT_GE(fmt.fontWeight(), QFont::Bold);
    EXPECT_TRUE(fmt.fontItalic());
    EXPECT_FALSE(fmt.fontUnderline());
    EXPECT_FALSE(FormatoEm(bloco.GetAjuda(0), 0).fontItalic()) << "only the selection";

    f.seTamanho->setValue(20);
    EXPECT_EQ(FormatoEm(bloco.GetAjuda(0), 3).fontPointSize(), 20);
    // Selecting plain text shows its size without applying it back.
    const QByteArray antes = bloco.GetAjuda(0);
    // Positions 0 to 2 select "Um", which is neither bold nor 20 points. The size box must follow
    // the selection without its change of value being taken for a user's choice, or the stream
    // would no longer equal the copy taken before.
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    e->setTextCursor(c);
    EXPECT_NE(f.seTamanho->value(), 20);
    EXPECT_FALSE(f.btNegrito->isChecked());
    EXPECT_EQ(bloco.GetAjuda(0), antes);
    f.cboxCor->setCurrentIndex(9);
    // Setting the index from code does not emit activated, which Qt keeps for a choice by the
    // user, so the test emits it. The selection is still "Um", so position 0 turns red.
    emit f.cboxCor->activated(9);
    EXPECT_EQ(FormatoEm(bloco.GetAjuda(0), 0).foreground().color(), QColor(Qt::red));
}

// The font size takes any number typed, cropped to its limits once left.
TEST_F(Ajuda, AFontSizeTypedBeyondItsLimitsIsCropped) {
    TFormEditDescricao f(nullptr, &bloco);
    // 999 comes down to 150 and 1 goes up to 2, the two limits, while 36 lies between them and
    // stays.
    for (const auto& [digitado, valor] : {std::pair{"999", 150}, std::pair{"1", 2}, std::pair{"36", 36}}) {
        teste::DigitarESair(f.seTamanho, QString::fromLatin1(digitado));
        EXPECT_EQ(f.seTamanho->value(), valor) << digitado;
    }
}

TEST_F(Ajuda, APictureIsAddedFromABitmapFile) {
    QTemporaryDir tmp;
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(tmp.path() + "/f.bmp", "BMP"));
    TFormEditDescricao f(nullptr, &bloco);
    QString titulo, filtro;
    QString resposta;
    // The answer is captured by reference, so this one script serves three clicks: no file chosen,
    // a broken file, then a good one.
    dialogos.abrir = [&](const QString& t, const QString& fl) {
        titulo = t;
        filtro = fl;
        return resposta;
    };
    f.btImagem->click();
    EXPECT_EQ(titulo, "Escolher Imagem");
    EXPECT_EQ(filtro, "BMP (*.bmp)");
    EXPECT_FALSE(bloco.GetModificado());
    // A file that is no image is reported and adds nothing.
    QFile ruim(tmp.path() + "/ruim.bmp");
    ASSERT_TRUE(ruim.open(QIODevice::WriteOnly));
    // Three bytes are too few for a bitmap, though the name ends in .bmp, so the file's content
    // has to be what is judged. It is closed first so that the bytes are on disk when the editor
    // reads it.
    ruim.write("BMx");
    ruim.close();
    resposta = ruim.fileName();
    f.btImagem->click();
    EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{
                                   {TipoDialogo::Erro, Texto(textos::kArquivoImagemInvalido)}}));
    EXPECT_FALSE(bloco.GetModificado());
    resposta = tmp.path() + "/f.bmp";
    f.btImagem->click();
    EXPECT_TRUE(bloco.GetAjuda(0).contains("\\pict"));
    QTextDocument d;
    LerRtf(bloco.GetAjuda(0), d);
    bool achou = false;
    // The picture is looked for among the fragments of the first block, where an image is a piece
    // of text with an image format.
    for (auto it = d.begin().begin(); !it.atEnd(); ++it)
        achou |= it.fragment().charFormat().isImageFormat();
    EXPECT_TRUE(achou);
    EXPECT_TRUE(bloco.GetModificado());
}

// The help is what a build of the block reads. The gate is asked before the file dialog and again
// once a file is chosen: a build that started meanwhile refuses the picture in its one box, and a
// project removed meanwhile, its window with it, leaves nothing to do.
TEST_F(Ajuda, APictureAsksTheGateBeforeTheFileIsChosenAndAgainAfter) {
    QTemporaryDir tmp;
    QImage img(6, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    const QString arquivo = tmp.path() + "/f.bmp";
    ASSERT_TRUE(img.save(arquivo, "BMP"));
    // The value says when the project's state changes relative to the file dialog: not at all,
    // before the click, or while the dialog is up.
    enum Mudanca { Nenhuma, CompilaAntes, CompilaDurante, SomeDurante };
    struct Caso {
        const char* nome;
        Mudanca mudanca;
        bool perguntou;
        bool inserida;
        std::vector<DialogosRoteiro::Caixa> caixas;
    };
    const DialogosRoteiro::Caixa aguarde{
        TipoDialogo::Erro, TextoF(textos::kAguardeCompilacaoAntes, {QStringLiteral("alterar")})};
    const Caso casos[] = {
        {"idle", Nenhuma, true, true, {}},
        {"building before", CompilaAntes, false, false, {aguarde}},
        {"a build started while choosing", CompilaDurante, true, false, {aguarde}},
        {"the project and its window gone while choosing", SomeDurante, true, false, {}},
    };
    const auto temFigura = [](const QTextDocument& d) {
        for (auto it = d.begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                return true;
        return false;
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        GrupoFalso grupo;
        auto* b = new ProjetoBloco(&grupo, "PID", "", "");
        grupo.AddProjeto(b);
        b->SetModificado(false);
        // The guarded pointer turns null when the window is deleted inside the file dialog's
        // callback, which makes the delete at the end of the loop harmless in that case.
        QPointer<TFormEditDescricao> f = new TFormEditDescricao(nullptr, b);
        const QByteArray antes = b->GetAjuda(0);
        dialogos.caixas.clear();
        bool perguntou = false;
        // This callback stands for the time the file dialog is open, so what it changes falls
        // between the two questions to the gate. It still returns a valid file, which leaves the
        // second question as the only reason to refuse it.
        dialogos.abrir = [&](const QString&, const QString&) {
            perguntou = true;
            if (c.mudanca == CompilaDurante)
                grupo.GetEstado().IniciarCompilacao({b});
            if (c.mudanca == SomeDurante) {
                grupo.RemoverProjeto(b);
                // The window is deleted while its own button's click is still being handled, so
                // the handler must touch neither the window nor the project once the dialog
                // returns.
                delete f.data();
            }
            return arquivo;
        };
        if (c.mudanca == CompilaAntes)
            grupo.GetEstado().IniciarCompilacao({b});
        f->btImagem->click();
        EXPECT_EQ(perguntou, c.perguntou);
        EXPECT_EQ(dialogos.caixas, c.caixas);
        // After SomeDurante the window and the project are gone, so the checks that read them are
        // left out. In the other cases the page on screen and the stored stream must agree on
        // whether the picture is there.
        if (c.mudanca != SomeDurante) {
            ASSERT_TRUE(f);
            EXPECT_EQ(temFigura(*f->editores[0]->document()), c.inserida);
            QTextDocument gravado;
            LerRtf(b->GetAjuda(0), gravado);
            EXPECT_EQ(temFigura(gravado), c.inserida);
            EXPECT_EQ(b->GetModificado(), c.inserida);
            if (!c.inserida) {
                EXPECT_EQ(b->GetAjuda(0), antes);
            }
        }
        // The window goes before the group, which is local to this turn of the loop and would
        // otherwise end first.
        delete f.data();
        grupo.GetEstado().TerminarCompilacao();
    }
}

} // namespace
