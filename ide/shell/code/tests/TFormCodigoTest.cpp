/*
 * Drives the code window with real key presses and checks both sides of it: what the editor shows
 * and what the document holds. The first tests use a small fake group with one document, which is
 * enough for colours, completion, search, the error mark and copying. The tests of closing and of
 * the settings run on a block project from the ComGrupo fixture, where the closing ones save it to
 * disk and script the dialog's answer. Columns and lines are counted from 0 as in the editor,
 * marked lines from 1 as in the document.
 */
#include <functional>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include <gtest/gtest.h>

#include "ApoioProjetos.h"
#include "ApoioShell.h"
#include "CasosColagem.h"
#include "Codigo.h"
#include "DialogosRoteiro.h"
#include "LexerKy.h"
#include "Opcoes.h"
#include "PalavrasReservadas.h"
#include "TFormCodigo.h"

namespace {

// A code window of a block project's "exec" document with that text.
struct Janela {
    // The pointers below own nothing: the project comes from the group, the project takes the
    // document, and the document holds the window.
    GrupoFalso grupo;
    ProjetoFalso* projeto;
    Codigo* codigo;
    TFormCodigo* form;

    // The text and the mark go into the document before the window is made, since the constructor
    // shows both. The default of 0 marks no line.
    explicit Janela(const QStringList& linhas, int marcada = 0) {
        projeto = grupo.Novo(Projeto::kProjetoBloco, QStringLiteral("PID"));
        auto c = std::make_unique<Codigo>(projeto, QStringLiteral("exec"), QString());
        // Kept before the move below empties c.
        codigo = c.get();
        projeto->AddCodigo(*projeto->Licenciar(Ato::NovoCodigo), std::move(c));
        codigo->Carregar();
        codigo->SetLinhas(*codigo->GetProjeto()->Licenciar(Ato::Editar), linhas);
        codigo->SetLinhaMarcada(marcada);
        form = new TFormCodigo(nullptr, codigo); // the document owns it
        form->resize(500, 300);
    }
    QsciScintilla* ed() const { return form->seCodigo; }
    // Turns a column into a byte position. They differ after a letter such as "ã", which takes two
    // bytes in UTF-8.
    long Pos(int linha, int coluna) const { return ed()->positionFromLineIndex(linha, coluna); }
    int Estilo(long pos) const {
        // From where styling stopped, as painting does: an edit restyles from its own line.
        ed()->SendScintilla(QsciScintillaBase::SCI_COLOURISE,
                            ed()->SendScintilla(QsciScintillaBase::SCI_GETENDSTYLED), -1L);
        return static_cast<int>(ed()->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, pos));
    }
    bool Marcada(int linha) const {
        // The answer has one bit per marker number, and the error marker is number 1: 1 << 1 is
        // 0x2.
        return (ed()->SendScintilla(QsciScintillaBase::SCI_MARKERGET, linha) & 0x2) != 0;
    }
    bool ListaAberta() const { return ed()->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }
};

} // namespace

namespace {

// Checks the style at single characters, first in a loaded text and then after edits that change
// the meaning of lines further down.
TEST(TFormCodigo, LexerStylesAtPositions) {
    const QStringList fonte = {
        "var x u8",                // 0
        "  LOADI 10 // load 3",    // 1
        "x.var db \"var // não\"", // 2
        "/* load",                 // 3
        "   ret */ call $1F",      // 4
        "loads 2.5e3 _u8",         // 5
        "dc \"aberto",             // 6
    };
    Janela j(fonte);
    struct Caso {
        int linha, coluna, estilo;
        const char* porque;
    } casos[] = {
        {0, 0, LexerKy::PalavraReservada, "reserved word"},
        {0, 4, LexerKy::Padrao, "a name"},
        {0, 6, LexerKy::PalavraReservada, "a type is a reserved word"},
        {1, 3, LexerKy::PalavraReservada, "letter case does not matter"},
        {1, 8, LexerKy::Numero, "number"},
        {1, 11, LexerKy::Comentario, "line comment"},
        {1, 14, LexerKy::Comentario, "a reserved word inside a comment"},
        {2, 0, LexerKy::Padrao, "the period belongs to the name"},
        {2, 6, LexerKy::PalavraReservada, "db"},
        {2, 10, LexerKy::Texto, "a reserved word inside a text"},
        {2, 15, LexerKy::Texto, "a comment mark inside a text"},
        {3, 3, LexerKy::Comentario, "block comment"},
        {4, 3, LexerKy::Comentario, "the block comment goes on over the line"},
        {4, 10, LexerKy::PalavraReservada, "after the block comment's end"},
        {4, 16, LexerKy::Numero, "hex digits after $"},
        {5, 0, LexerKy::Padrao, "only the whole word is reserved"},
        {5, 6, LexerKy::Numero, "real number"},
        {5, 12, LexerKy::Padrao, "a name that starts like a type"},
        {6, 5, LexerKy::Texto, "an open text ends with its line"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(j.Estilo(j.Pos(c.linha, c.coluna)), c.estilo) << c.porque;

    // Typing keeps the colours up to date: an edit inside a comment's second line keeps it one.
    j.ed()->setCursorPosition(4, 0);
    // The typed space shifts the line by one: "ret" is now at 4 and "call" at 11.
    QTest::keyClicks(j.ed(), " ");
    EXPECT_EQ(j.Estilo(j.Pos(4, 4)), LexerKy::Comentario);
    EXPECT_EQ(j.Estilo(j.Pos(4, 11)), LexerKy::PalavraReservada);
    // A comment opened above turns the code below.
    j.ed()->setCursorPosition(0, 0);
    QTest::keyClicks(j.ed(), "/*");
    EXPECT_EQ(j.Estilo(j.Pos(1, 3)), LexerKy::Comentario);
    EXPECT_EQ(j.Estilo(j.Pos(5, 0)), LexerKy::Padrao); // the comment ends on line 4
    j.ed()->setCursorPosition(6, 11);
    QTest::keyClick(j.ed(), Qt::Key_Return);
    QTest::keyClicks(j.ed(), "var");
    EXPECT_EQ(j.Estilo(j.Pos(7, 0)), LexerKy::PalavraReservada);
}

// Each case types into an empty window and compares the list with the expected words. After a
// period the list must open without Ctrl+Space.
TEST(TFormCodigo, CompletionOffersTheReservedWordsThatFit) {
    struct Caso {
        const char* digitado;
        bool ctrlEspaco;
        QStringList oferecidas; // empty: no list
    } casos[] = {
        {"lo", true, {"load", "loadi", "loadpi"}},
        {"  LOADP", true, {"loadpi"}},
        {"x.", false, {}}, // every word: checked by count below
        {"zz", true, {}},
        {"var u8", true, {"u8"}},
    };
    for (const Caso& c : casos) {
        Janela j({""});
        QTest::keyClicks(j.ed(), c.digitado);
        if (c.ctrlEspaco)
            QTest::keyClick(j.ed(), Qt::Key_Space, Qt::ControlModifier);
        // The list after a period is opened by a timer of zero length, which needs the event loop
        // to run once.
        QApplication::processEvents();
        if (QString::fromLatin1(c.digitado).endsWith(u'.')) {
            EXPECT_TRUE(j.ListaAberta()) << c.digitado;
            // The prefix after the period is empty, so no reserved word is left out.
            EXPECT_EQ(j.form->GetCompletion().size(), static_cast<qsizetype>(PalavrasReservadas().size()));
            EXPECT_FALSE(j.form->GetCompletion().join(u' ').contains(u'\\')) << "the markup is not shown";
            EXPECT_EQ(j.ed()->text(), "x.");
            // A word chosen from it comes after the period.
            QTest::keyClicks(j.ed(), "sw");
            // "sw" has moved the open list to "swap", and Tab takes it; the two letters are
            // replaced, not doubled.
            QTest::keyClick(j.ed(), Qt::Key_Tab);
            EXPECT_EQ(j.ed()->text(), "x.swap");
            continue;
        }
        // "zz" fits no word, so there the list has to stay closed.
        EXPECT_EQ(j.ListaAberta(), !c.oferecidas.isEmpty()) << c.digitado;
        if (!c.oferecidas.isEmpty()) {
            EXPECT_EQ(j.form->GetCompletion(), c.oferecidas) << c.digitado;
        }
        // Ctrl+Space writes no space.
        EXPECT_EQ(j.ed()->text(), QString::fromLatin1(c.digitado));
    }

    // Enter takes the chosen word in place of what was typed.
    Janela j({""});
    QTest::keyClicks(j.ed(), "sh");
    QTest::keyClick(j.ed(), Qt::Key_Space, Qt::ControlModifier);
    // With the list open Enter belongs to it, so no line break is written and the document keeps a
    // single line.
    QTest::keyClick(j.ed(), Qt::Key_Return);
    EXPECT_EQ(j.ed()->text(), "shiftl");
    EXPECT_EQ(j.codigo->GetLinhas(), QStringList{"shiftl"});
}

// The word stands at (0,0), (1,5) in capitals, and (3,0) as the start of a longer word, so the
// steps also show that case and word ends do not count.
TEST(TFormCodigo, SearchWrapsBothWaysIgnoringCase) {
    Janela j({"alfa", "beta ALFA", "gama", "alfabeto"});
    TFormCodigo& f = *j.form;
    // Ctrl+F opens the bar with the focus in it, Esc hides it.
    EXPECT_TRUE(f.pfProcura->isHidden());
    // The same shortcut is sent to the editor and then to the search field, because both have to
    // pass it to the window.
    QTest::keyClick(j.ed(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(f.pfProcura->isHidden());
    QTest::keyClick(f.edProcura, Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(f.pfProcura->isHidden());
    f.AlternarProcura();
    f.edProcura->setText("alfa");

    // Each step starts from the selection the one before it left. Going up from (0,0) there is
    // nothing before the hit, so the search starts again at the end and finds (3,0).
    struct Passo {
        bool abaixo;
        int linha, coluna; // of the found text
    } passos[] = {
        {true, 1, 5},  {true, 3, 0},  {true, 0, 0}, // the last one wrapped to the start
        {false, 3, 0},                              // up from the first: wraps to the end
        {false, 1, 5}, {false, 0, 0},
    };
    j.ed()->setCursorPosition(0, 2); // inside the first: the next one is below
    for (const Passo& p : passos) {
        ASSERT_TRUE(p.abaixo ? f.ProcurarAbaixo() : f.ProcurarAcima());
        int l1, c1, l2, c2;
        j.ed()->getSelection(&l1, &c1, &l2, &c2);
        EXPECT_EQ(std::make_pair(l1, c1), std::make_pair(p.linha, p.coluna)) << (p.abaixo ? "down" : "up");
        // The selection covers the four letters of the search text, not the whole of "alfabeto".
        EXPECT_EQ(c2 - c1, 4);
    }
    // Enter in the bar searches down.
    j.ed()->setCursorPosition(2, 0);
    QTest::keyClick(f.edProcura, Qt::Key_Return);
    EXPECT_EQ(j.ed()->selectedText(), "alfa");
    EXPECT_EQ(j.ed()->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART), j.Pos(3, 0));
    QTest::keyClick(f.edProcura, Qt::Key_Escape);
    EXPECT_TRUE(f.pfProcura->isHidden());
    // Nothing to find: nothing moves.
    f.edProcura->setText("delta");
    EXPECT_FALSE(f.ProcurarAbaixo());
    EXPECT_FALSE(f.ProcurarAcima());
    // The hit from the Enter above is still selected after both failed searches.
    EXPECT_EQ(j.ed()->selectedText(), "alfa");
    QTest::keyClick(j.ed(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(f.pfProcura->isHidden()) << "only Ctrl alone";
}

TEST(TFormCodigo, TheMarkedErrorLineIsShownUntilTheTextChanges) {
    Janela j({"nop", "naoexiste 3", "ret"}, 2);
    EXPECT_FALSE(j.Marcada(0));
    EXPECT_TRUE(j.Marcada(1));
    int linha, coluna;
    j.ed()->getCursorPosition(&linha, &coluna);
    EXPECT_EQ(linha, 1) << "the caret goes to the error";
    // White text over the marked line.
    EXPECT_EQ(j.ed()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, j.Pos(1, 4)), 1);

    // The build marks another line of the open window.
    j.codigo->SetLinhaMarcada(3);
    // Repintar reads the mark from the document again; the old line must lose its background and
    // its white text.
    j.form->Repintar();
    EXPECT_FALSE(j.Marcada(1));
    EXPECT_TRUE(j.Marcada(2));
    EXPECT_EQ(j.ed()->SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8, j.Pos(1, 4)), 0);

    // A line beyond the text marks nothing.
    j.codigo->SetLinhaMarcada(9);
    // The text has three lines, so 9 is out of range. The mark left on the third line must go as
    // well.
    j.form->Repintar();
    for (int l = 0; l < 3; ++l)
        EXPECT_FALSE(j.Marcada(l));

    // Editing clears the mark in the window and in the document.
    j.codigo->SetLinhaMarcada(1);
    j.form->Repintar();
    ASSERT_TRUE(j.Marcada(0));
    // Moving the caret changes no text; it is the space that clears the mark.
    QTest::keyClick(j.ed(), Qt::Key_End);
    QTest::keyClicks(j.ed(), " ");
    EXPECT_FALSE(j.Marcada(0));
    EXPECT_EQ(j.codigo->GetLinhaMarcada(), 0);
}

// Follows the text from loading through typing, cutting, pasting and undoing, and compares the
// document's lines after each kind of change.
TEST(TFormCodigo, EveryChangeIsCopiedIntoTheDocument) {
    Janela j({"nop", "ret"});
    EXPECT_FALSE(j.codigo->GetModificado()) << "loading the text is no change";
    EXPECT_FALSE(j.ed()->isModified());
    // Had the load stayed in the undo history, this would empty the editor.
    QTest::keyClick(j.ed(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(j.ed()->text(), "nop\nret") << "loading the text is nothing to undo";
    EXPECT_EQ(j.form->windowTitle(), "exec");
    j.ed()->setCursorPosition(1, 0);
    QTest::keyClicks(j.ed(), "inc x");
    QTest::keyClick(j.ed(), Qt::Key_Return);
    EXPECT_EQ(j.codigo->GetLinhas(), QStringList({"nop", "inc x", "ret"}));
    EXPECT_TRUE(j.codigo->GetModificado());
    EXPECT_TRUE(j.projeto->GetModificado());
    EXPECT_EQ(j.form->windowTitle(), "exec*");

    // Cut and paste through the window's commands, line breaks of any kind.
    j.ed()->setSelection(0, 0, 1, 0);
    // The selection ends at the start of the second line, so the cut takes "nop" together with its
    // line break.
    j.form->Recortar();
    EXPECT_EQ(j.codigo->GetLinhas(), QStringList({"inc x", "ret"}));
    j.ed()->setCursorPosition(1, 3);
    // Pasting "nop" and its break at the end of "ret" gives "retnop" and an empty line after it.
    j.form->Colar();
    EXPECT_EQ(j.codigo->GetLinhas(), QStringList({"inc x", "retnop", ""}));
    // Undo changes the text as well, so the document has to follow it back.
    j.ed()->SendScintilla(QsciScintillaBase::SCI_UNDO);
    EXPECT_EQ(j.codigo->GetLinhas(), QStringList({"inc x", "ret"}));
    // Called on the editor itself, this counts as an edit. Each of the three kinds of break must
    // separate lines once, and the last one leaves an empty line.
    j.ed()->setText("a\r\nb\rc\n");
    EXPECT_EQ(j.codigo->GetLinhas(), QStringList({"a", "b", "c", ""}));
}

// What another program drops or leaves on the clipboard goes in as plain text or not at all, through
// the window's paste command and a drop alike.
TEST(TFormCodigo, PastesAndDropsTakeOnlyText) {
    for (const colagem::Caso& caso : colagem::Casos()) {
        SCOPED_TRACE(caso.nome);
        // Pasting and dropping get a window each, so the result of one cannot hide that of the
        // other.
        Janela colar({});
        colagem::NaAreaDeTransferencia(caso);
        colar.form->Colar();
        EXPECT_EQ(colar.ed()->text(), caso.esperado);
        Janela soltar({});
        soltar.form->show();
        // The drop is sent to the viewport, as that is the widget that receives drag events in a
        // scroll area.
        colagem::Soltar(soltar.ed()->viewport(), caso);
        EXPECT_EQ(soltar.ed()->text(), caso.esperado);
    }
}

// A diagram is no code document and gives null, while a code document gets a window that it then
// owns.
TEST(TFormCodigo, FactoryMakesWindowsOfCodeDocumentsOnly) {
    GrupoFalso g;
    ProjetoFalso* p = g.Novo(Projeto::kProjetoBloco, "PID", 1, 1);
    EXPECT_EQ(CriarEditorCodigo(p->GetDiagrama(0)), nullptr);
    TFormMDIBase* w = CriarEditorCodigo(p->GetCodigo(0));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(p->GetCodigo(0)->GetEditor(), w) << "the document holds its window";
    EXPECT_FALSE(w->Falhou());
}

class CodigoDeBlocoSalvo : public teste::ComGrupo {};

// Closing a changed window: "Não" drops the changes (the text is read again as last saved), "Sim"
// keeps them; the mark goes in any case.
TEST_F(CodigoDeBlocoSalvo, ClosingAskedToSaveKeepsOrDropsTheChanges) {
    // The saved text has an empty second line. Its mark puts the caret there, so "nop" and Enter
    // go in before it; "Não" must bring back the four saved lines, "Sim" keep five.
    struct Caso {
        int resposta;
        QStringList depois;
    } casos[] = {
        {mrNao, {"get sp", "", "load this[erro]  ", "ret"}},
        {mrSim, {"get sp", "nop", "", "load this[erro]  ", "ret"}}, // typed at the marked line
    };
    for (const Caso& c : casos) {
        auto p = NovoBloco();
        ASSERT_TRUE(p->Salvar(pasta));
        Codigo* exec = p->GetCodigoPorNome("exec");
        exec->SetLinhaMarcada(2);
        auto* f = new TFormCodigo(nullptr, exec);
        QTest::keyClicks(f->seCodigo, "nop");
        QTest::keyClick(f->seCodigo, Qt::Key_Return);
        ASSERT_TRUE(exec->GetModificado());
        // Emptied so that the count below covers the questions of this close alone.
        dialogos.caixas.clear();
        dialogos.respostas = {c.resposta};
        EXPECT_TRUE(f->close());
        EXPECT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(exec->GetLinhas(), c.depois) << c.resposta;
        EXPECT_EQ(exec->GetLinhaMarcada(), 0);
        EXPECT_EQ(exec->GetEditor(), nullptr);
        // A deferred deletion waits for the event loop, which does not run between the cases, so
        // it is carried out here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Unchanged: closed without a question, text as it is.
    auto p = NovoBloco(QStringLiteral("Outro"));
    ASSERT_TRUE(p->Salvar(pasta));
    auto* f = new TFormCodigo(nullptr, p->GetCodigoPorNome("init"));
    dialogos.caixas.clear();
    EXPECT_TRUE(f->close());
    EXPECT_TRUE(dialogos.caixas.empty());
    EXPECT_EQ(p->GetCodigoPorNome("init")->GetLinhas(), QStringList({"// prepara", "get kp", "ret"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Não" on closing a routine gives up that routine's changes only: the project stays modified while
// another of its edits is unsaved, so quitting still asks.
TEST_F(CodigoDeBlocoSalvo, NoOnClosingARoutineKeepsTheProjectsOtherEditsUnsaved) {
    // outraEdicao changes something besides "exec", and modificado is what the project must still
    // report after the answer "Não".
    struct Caso {
        const char* nome;
        std::function<void(ProjetoBloco&)> outraEdicao;
        bool modificado;
    } casos[] = {
        {"only the routine", [](ProjetoBloco&) {}, false},
        {"a variable added",
         [](ProjetoBloco& p) {
             p.MudarVars(*p.Licenciar(Ato::Variaveis)).AddVar("novo", tvBit, tvbEntrada, "0", -1, "");
             // The change was made without an editor window, so the flag is set by hand.
             p.SetModificado(true);
         },
         true},
        {"the drawing changed", [](ProjetoBloco& p) { p.GetDesenho()->SetModificado(true); }, true},
        {"the other routine edited",
         [](ProjetoBloco& p) {
             p.GetCodigoPorNome("init")->SetLinhas(
                 *p.Licenciar(Ato::Editar), p.GetCodigoPorNome("init")->GetLinhas() + QStringList{"nop"});
             // No window is open for "init", so the flag that seCodigoChange would set is set
             // here.
             p.GetCodigoPorNome("init")->SetModificado(true);
         },
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        auto p = NovoBloco();
        ASSERT_TRUE(p->Salvar(pasta));
        ASSERT_FALSE(p->GetModificado());
        Codigo* exec = p->GetCodigoPorNome("exec");
        auto* f = new TFormCodigo(nullptr, exec);
        c.outraEdicao(*p);
        QTest::keyClicks(f->seCodigo, "nop");
        // Both flags must be up before the close, or the checks after it would prove nothing.
        ASSERT_TRUE(exec->GetModificado());
        ASSERT_TRUE(p->GetModificado());
        dialogos.respostas = {mrNao};
        EXPECT_TRUE(f->close());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(exec->GetModificado());
        // Reloading the routine may clear the project's flag only where no other edit is pending.
        EXPECT_EQ(p->GetModificado(), c.modificado);
    }
}

TEST_F(CodigoDeBlocoSalvo, SettingsGiveTheEditorItsColoursAndFont) {
    // Colours as the settings store them: 0xBBGGRR.
    opcoes->SetCorFundoSrc(0xE0FFFF);
    // With red in the low byte this is pure red, and the background 0xE0FFFF above is read back as
    // (FF, FF, E0).
    opcoes->SetComandosSrc(0x0000FF);
    opcoes->SetCorFonteSrc(0x404040);
    opcoes->SetFonteSrc(QStringLiteral("Liberation Mono"));
    opcoes->SetTamanhoSrc(12);
    auto p = NovoBloco();
    auto* f = new TFormCodigo(nullptr, p->GetCodigoPorNome("exec"));
    f->AplicarOpcoes(*opcoes);
    EXPECT_EQ(f->highliter->color(LexerKy::PalavraReservada), QColor(0xFF, 0, 0));
    EXPECT_EQ(f->highliter->color(LexerKy::Padrao), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(f->highliter->color(LexerKy::Comentario), QColor(0, 0x80, 0)) << "comments stay green";
    // Checked on a style other than the default one, since the background has to reach all of
    // them; the font is likewise checked on two styles.
    EXPECT_EQ(f->highliter->paper(LexerKy::Texto), QColor(0xFF, 0xFF, 0xE0));
    EXPECT_EQ(f->highliter->font(LexerKy::Padrao).family(), "Liberation Mono");
    EXPECT_EQ(f->highliter->font(LexerKy::PalavraReservada).pointSize(), 12);
}

} // namespace
