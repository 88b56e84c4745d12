/*
 * These tests drive the project tree inside a main window, mostly over a fake group with one
 * equipment project and one block project, and a few over real block projects or a group read from
 * disk. Nodes are reached by their row path from the root, and commands are run through menus,
 * double clicks, keys or direct calls. Each result is then checked in the model, in the group and
 * in the recorded message boxes. The scripted dialogs supply answers and file names, so an answer
 * must be set before the command that asks for it. Changes made straight to the group reach the
 * tree after the frame is told through its add or refresh methods.
 */
#include <cstddef>
#include <functional>
#include <memory>
#include <new>

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ApoioShell.h"
#include "ArquivoXml.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "GrupoAmostra.h"
#include "GrupoProjetos.h"
#include "GrupoProjetosJanela.h"
#include "ModuloProjeto.h"
#include "ProjetoBloco.h"
#include "TFormEditDescricao.h"
#include "TFormModulo.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

// The tree has the group at {0}, Caldeira at {0, 0} with two diagrams and one code, and PID at {0,
// 1} with one diagram and two codes. The raw pointers own nothing: they stay good while the main
// window holds the group.
struct Arvore : ::testing::Test {
    Arvore() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        // The local data folder is pointed at the temporary folder too, so what is looked up
        // through this variable stays out of the real user's profile.
        qputenv("LOCALAPPDATA", programa.path().toUtf8());
        auto grupo = std::make_unique<GrupoFalso>();
        // The pointer is taken before the group is moved into the window, because the tests keep
        // changing the fake through it afterwards.
        g = grupo.get();
        g->nome = QStringLiteral("Usina");
        caldeira = g->Novo(Projeto::kProjetoExe, "Caldeira", 2, 1);
        bloco = g->Novo(Projeto::kProjetoBloco, "PID", 1, 2);
        // The active project is chosen before the window takes the group, so the tree is first
        // built with Caldeira active.
        g->ativo = caldeira;
        w.SetGrupo(std::move(grupo));
    }
    // The body runs before the members are destroyed, so the program folder is changed while the
    // temporary one still exists.
    ~Arvore() override { DefinirPastaPrograma(QString()); }
    ModeloProjetos& M() { return *w.fProjetos->Modelo(); }
    // Each number is a row under the node found so far: {0, 1, 3} is the group, its second
    // project, and that project's fourth child. A row that does not exist gives an invalid index,
    // and any number after it would start again from the root, so only the last number may be out
    // of range.
    QModelIndex No(std::initializer_list<int> caminho) {
        QModelIndex i;
        for (int r : caminho)
            i = M().index(r, 0, i);
        return i;
    }
    QTemporaryDir programa;
    DialogosRoteiro dialogos;
    TMainForm w;
    GrupoFalso* g = nullptr;
    ProjetoFalso* caldeira = nullptr;
    ProjetoFalso* bloco = nullptr;
};

TEST_F(Arvore, KindsTextsAndPicturesByPosition) {
    struct Caso {
        std::initializer_list<int> no;
        TipoNo tipo;
        QString texto;
        int figura;
    };
    // The two kinds of project differ below the third child: an equipment project has its modules
    // and settings there, a block project its variables, modules and help. An equipment project
    // also shows "(Vesna)" after its name, and a block project does not.
    const Caso casos[] = {
        {{0}, tnGrupo, "Usina", 0},
        {{0, 0}, tnProjeto, "Caldeira (Vesna)", 5},
        {{0, 0, 0}, tnPastaDiagramas, "Diagramas", 12},
        {{0, 0, 0, 1}, tnDiagrama, "D2", 1},
        {{0, 0, 1}, tnPastaCodigos, QString::fromUtf8("Códigos"), 13},
        {{0, 0, 1, 0}, tnCodigo, "C1", 2},
        {{0, 0, 2}, tnPastaModulos, QString::fromUtf8("Módulos"), 9},
        {{0, 0, 3}, tnConfiguracao, QString::fromUtf8("Configuração"), 11},
        {{0, 1}, tnProjeto, "PID", 4},
        {{0, 1, 2}, tnPastaVariaveis, QString::fromUtf8("Variáveis"), 3},
        {{0, 1, 3}, tnPastaModulos, QString::fromUtf8("Módulos"), 9},
        {{0, 1, 4}, tnAjuda, "Ajuda", 10},
        {{0, 1, 1, 1}, tnCodigo, "C2", 2},
        {{0, 5}, tnNenhum, "", -1},
    };
    for (const Caso& c : casos) {
        const QModelIndex i = No(c.no);
        EXPECT_EQ(M().GetTipoNo(i), c.tipo) << c.texto.toStdString();
        // Row 5 of the group does not exist: an invalid index must still get the kind tnNenhum,
        // but has no text or picture to compare.
        if (!i.isValid())
            continue;
        EXPECT_EQ(i.data().toString(), c.texto);
        EXPECT_EQ(i.data(ModeloProjetos::kPapelFigura).toInt(), c.figura) << c.texto.toStdString();
    }
    EXPECT_EQ(M().GetProjetoDoNo(No({0, 1, 1, 1})), bloco);
    EXPECT_EQ(M().GetProjetoDoNo(No({0})), nullptr);
    // Modified group and projects change their pictures; the active project is bold.
    g->modificado = true;
    // No refresh is called between these changes and the readings below. The group's picture goes
    // from 0 to 6, Caldeira's from 5 to 8 and PID's from 4 to 7.
    caldeira->SetModificado(true);
    bloco->SetModificado(true);
    EXPECT_EQ(No({0}).data(ModeloProjetos::kPapelFigura).toInt(), 6);
    EXPECT_EQ(No({0, 0}).data(ModeloProjetos::kPapelFigura).toInt(), 8);
    EXPECT_EQ(No({0, 1}).data(ModeloProjetos::kPapelFigura).toInt(), 7);
    EXPECT_TRUE(No({0, 0}).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(No({0, 1}).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(Arvore, MenusByKind) {
    struct Caso {
        std::initializer_list<int> no;
        QMenu* menu;
    };
    TFrameProjetos& f = *w.fProjetos;
    // The same folder can differ by project: "Módulos" has a menu in the block project and none in
    // the equipment project, while the diagram and code nodes have menus in the equipment project
    // and none in the block.
    const Caso casos[] = {
        {{0}, f.pmGrupo},           {{0, 0}, f.pmProjeto},
        {{0, 0, 0}, f.pmDiagramas}, {{0, 0, 0, 0}, f.pmDiagrama},
        {{0, 0, 1}, f.pmCodigos},   {{0, 0, 1, 0}, f.pmCodigo},
        {{0, 0, 2}, nullptr},       {{0, 0, 3}, f.pmConfig},
        {{0, 1}, f.pmProjeto},      {{0, 1, 0}, nullptr},
        {{0, 1, 0, 0}, nullptr},    {{0, 1, 1, 0}, nullptr},
        {{0, 1, 2}, nullptr},       {{0, 1, 3}, f.pmModulos},
        {{0, 1, 4}, nullptr},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(f.MenuDoNo(No(c.no)), c.menu);
    // An action that is not found counts as not visible, so a renamed entry fails the checks that
    // expect it to be shown.
    auto visivel = [&](const QString& texto) {
        for (QAction* a : f.pmProjeto->actions())
            if (a->text() == texto)
                return a->isVisible();
        return false;
    };
    // Both projects share pmProjeto, and asking for a node's menu is what shows or hides its
    // entries. MenuDoNo therefore has to be called for the right node before each pair of
    // readings.
    f.MenuDoNo(No({0, 0}));
    EXPECT_TRUE(visivel("Download"));
    EXPECT_FALSE(visivel("Instalar"));
    f.MenuDoNo(No({0, 1}));
    EXPECT_FALSE(visivel("Download"));
    EXPECT_TRUE(visivel("Instalar"));
}

TEST_F(Arvore, RenameRules) {
    auto editavel = [&](std::initializer_list<int> no) {
        return (M().flags(No(no)) & Qt::ItemIsEditable) != 0;
    };
    EXPECT_TRUE(editavel({0}));
    EXPECT_TRUE(editavel({0, 0}));
    EXPECT_TRUE(editavel({0, 0, 0, 0}));
    EXPECT_TRUE(editavel({0, 0, 1, 0}));
    EXPECT_FALSE(editavel({0, 0, 0}));
    EXPECT_FALSE(editavel({0, 1, 0, 0})); // a block project's drawing
    EXPECT_FALSE(editavel({0, 1, 1, 0}));
    // The editor starts with the bare project name.
    EXPECT_EQ(No({0, 0}).data(Qt::EditRole).toString(), "Caldeira");

    struct Caso {
        std::initializer_list<int> no;
        QString novo;
        QString esperado;
        QString mensagem;
    };
    // The cases build on one another: once Caldeira has become Forno, the later messages name
    // Forno as the owner of the clashing diagram. Blanks around a name are dropped, so "   "
    // leaves the name alone and " Fabrica " gives "Fabrica".
    const Caso casos[] = {
        {{0}, "   ", "Usina", ""},
        {{0}, " Fabrica ", "Fabrica", ""}, // a group never saved just takes the name
        {{0, 0}, "PID", "Caldeira (Vesna)", TextoF(textos::kProjetoMesmoNome, {"PID"})},
        {{0, 0}, "Forno", "Forno (Vesna)", ""},
        {{0, 0, 0, 0}, "D1", "D1", ""},
        // A clash names both diagrams; so does a name that differs only in case, and a name of
        // an object the build generates.
        {{0, 0, 0, 0}, "D2", "D1", TextoF(textos::kDiagramaNomeIgual, {"D2", "D2", "Forno"})},
        {{0, 0, 0, 0}, "d2", "D1", TextoF(textos::kDiagramaNomeIgual, {"d2", "D2", "Forno"})},
        {{0, 0, 0, 0}, "Main", "D1", TextoF(textos::kNomeReservadoDiagrama, {"Main", "main.kyobj", "Forno"})},
        {{0, 0, 0, 0}, "Bombas", "Bombas", ""},
        {{0, 0, 1, 0}, "Outro", "C1", ""}, // a code keeps its name
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        // The text goes straight to the model, without an editor, so it is the model that must
        // refuse a bad name. The node is then looked up again from its path.
        M().setData(No(c.no), c.novo, Qt::EditRole);
        EXPECT_EQ(No(c.no).data().toString(), c.esperado) << c.novo.toStdString();
        if (c.mensagem.isEmpty())
            EXPECT_TRUE(dialogos.caixas.empty()) << c.novo.toStdString();
        else
            EXPECT_EQ(dialogos.Contar(QString::fromUtf8(c.mensagem.toUtf8())), 1) << c.novo.toStdString();
    }
    // A saved group renames its file; a refusal keeps the name.
    g->arquivo = programa.path() + "/Fabrica.dvgrupo";
    // The group now has a file path, but this test wrote no file there. The rename is refused with
    // one box and g->nome stays "Fabrica".
    M().setData(No({0}), "Usina 2", Qt::EditRole);
    EXPECT_EQ(g->nome, "Fabrica");
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("O projeto não pôde ser renomeado.")), 1);
}

// The project's options from the tree ask the gate as the ribbon's do: refused in one box while a
// project is debugged or built; they open otherwise.
TEST_F(Arvore, ProjectOptionsFromTheTreeAskTheGroupsGate) {
    QAction* opcoes = nullptr;
    // Asking for the menu also records the node its commands will act on, so it has to come before
    // the trigger, even though the action is searched for in pmProjeto directly.
    w.fProjetos->MenuDoNo(No({0, 0}));
    for (QAction* a : w.fProjetos->pmProjeto->actions())
        if (a->text() == QString::fromUtf8("Opções..."))
            opcoes = a;
    ASSERT_TRUE(opcoes);
    // With this set, options that open leave the project modified, which is how the loop below
    // tells an opened dialog from a refused one.
    caldeira->opcoesMudam = true;
    struct Caso {
        std::function<void()> estado;
        QString caixa; // empty: the options open
    };
    // The states follow from one another: Caldeira is debugged, then the debugging ends and a
    // build starts, then the build ends. Changing the order would leave a state behind for the
    // next case.
    const Caso casos[] = {
        {[&] { g->GetEstado().SetDepurado(caldeira); },
         QString::fromUtf8(
             "Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.")},
        {[&] {
             g->GetEstado().SetDepurado(nullptr);
             g->GetEstado().IniciarCompilacao({caldeira});
         },
         TextoF(textos::kAguardeCompilacaoAntes, {QString::fromUtf8("alterar as opções")})},
        {[&] { g->GetEstado().TerminarCompilacao(); }, QString()},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caixa.toStdString());
        c.estado();
        // The mark is cleared after the state changed and before the trigger, so it can come only
        // from the options.
        caldeira->SetModificado(false);
        dialogos.caixas.clear();
        opcoes->trigger();
        QStringList caixas;
        for (const auto& x : dialogos.caixas)
            caixas << x.texto;
        EXPECT_EQ(caixas, c.caixa.isEmpty() ? QStringList() : QStringList{c.caixa});
        EXPECT_EQ(caldeira->GetModificado(), c.caixa.isEmpty());
    }
}

// The in-place rename as the user drives it (F2, the text, Enter) asks the group's naming rule:
// valid, invalid, taken in the same project and taken in another project.
TEST_F(Arvore, InPlaceRenamesAskTheGroupsNamingRule) {
    // The third project, at {0, 2}, gives the tests a diagram to rename, another in the same
    // project to clash with, and a project name for Caldeira to clash with.
    ProjetoFalso* torre = g->Novo(Projeto::kProjetoExe, "Torre");
    for (const char* n : {"Principal", "Auxiliar"})
        ASSERT_TRUE(torre->AddDiagrama(*torre->Licenciar(Ato::NovoDiagrama),
                                       std::make_unique<Diagrama>(torre, n, QString()), true));
    // The project was put into the group directly, so the frame is told to add its node; the
    // diagrams were made first so that the node has them.
    w.fProjetos->AddProjeto(torre);
    w.show();
    w.activateWindow();
    // The in-place editor is found through the application's focus widget, which exists only in an
    // active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTreeView* v = w.fProjetos->vtProjetos;
    const auto digitar = [&](const QModelIndex& no, const QString& texto) {
        v->setCurrentIndex(no);
        v->setFocus();
        QTest::keyClick(v, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // A failed ASSERT inside this lambda ends the lambda and not the test, so the checks after
        // the call still run.
        ASSERT_TRUE(editor);
        editor->selectAll();
        // Key by key, as typed; letters beyond ASCII come as the text of their key events.
        for (QChar ch : texto) {
            // Each character travels as the text of a key event with no real key code, so "Á" or
            // "é" arrives whatever the keyboard layout.
            QKeyEvent aperta(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QKeyEvent solta(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(editor, &aperta);
            QApplication::sendEvent(editor, &solta);
        }
        // The editor must hold the whole text before Enter is pressed. This separates a name
        // refused by the rule from one the field cut or filtered.
        ASSERT_EQ(editor->text(), texto);
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits the editor's text on its next turn.
        QCoreApplication::processEvents();
    };
    // The diagram is found by its text in Torre's diagram folder, since its row is not assumed to
    // stay the same after a rename. No match gives an invalid index, which the loop asserts
    // against.
    const auto diagrama = [&](const QString& nome) {
        const QModelIndex pasta = No({0, 2, 0});
        for (int i = 0; i < M().rowCount(pasta); ++i)
            if (M().index(i, 0, pasta).data().toString() == nome)
                return M().index(i, 0, pasta);
        return QModelIndex();
    };
    // The node is a function, so it is looked up when its case runs: an index taken while the
    // table is built could be out of date after an earlier rename.
    struct Caso {
        std::function<QModelIndex()> no;
        QString texto;
        QString depois; // the node's text afterwards
        QString mensagem;
    };
    const auto noCaldeira = [&] { return No({0, 0}); };
    const auto principal = [&] { return diagrama("Principal"); };
    const QString agua = QString::fromUtf8("Bomba/Água");
    const QString terreo = QString::fromUtf8("Controle Térreo");
    // "torre" clashes with Torre, so project names are compared without case, and the message
    // names the existing one. "d2" is refused in Torre because of D2 in Forno, the former
    // Caldeira: diagram names are unique across the group. "Controle Térreo" shows that a
    // diagram's name may not hold the accented letter.
    const Caso casos[] = {
        {noCaldeira, agua, "Caldeira (Vesna)", TextoF(textos::kNomeCaracteresInvalidos, {agua})},
        {noCaldeira, "CON", "Caldeira (Vesna)", TextoF(textos::kNomeReservadoSistema, {"CON"})},
        {noCaldeira, "torre", "Caldeira (Vesna)", TextoF(textos::kProjetoMesmoNome, {"Torre"})},
        {noCaldeira, " Forno ", "Forno (Vesna)", ""},
        {principal, "Bomba 1/2", "Principal", TextoF(textos::kNomeCaracteresInvalidos, {"Bomba 1/2"})},
        {principal, "../Fora", "Principal", TextoF(textos::kNomeCaracteresInvalidos, {"../Fora"})},
        {principal, terreo, "Principal", TextoF(textos::kNomeDiagramaCaracteres, {terreo})},
        {principal, "AUXILIAR", "Principal",
         TextoF(textos::kDiagramaNomeIgual, {"AUXILIAR", "Auxiliar", "Torre"})},
        {principal, "d2", "Principal", TextoF(textos::kDiagramaNomeIgual, {"d2", "D2", "Forno"})},
        {principal, "Bomba 2", "Bomba 2", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        dialogos.caixas.clear();
        const QModelIndex no = c.no();
        ASSERT_TRUE(no.isValid());
        // Row and parent are noted before the edit. A refused rename must leave the old text at
        // this very row.
        const int linha = no.row();
        const QModelIndex pai = no.parent();
        digitar(no, c.texto);
        // The one diagram rename that succeeds is found by its new name; in the other cases the
        // node is read again at the row it had.
        const QModelIndex depois = c.depois == "Bomba 2" ? diagrama("Bomba 2") : M().index(linha, 0, pai);
        EXPECT_EQ(depois.data().toString(), c.depois);
        QStringList caixas;
        for (const auto& x : dialogos.caixas)
            caixas << x.texto;
        EXPECT_EQ(caixas, c.mensagem.isEmpty() ? QStringList() : QStringList{c.mensagem});
    }
    // The name is read from the project as well, without the suffix the tree adds and without the
    // blanks that were typed.
    EXPECT_EQ(caldeira->GetNome(), "Forno");
}

// "Importar..." copies the chosen file into the group's folder; an import the group refuses
// leaves no copy there, and a file already there is never replaced.
TEST_F(Arvore, ARefusedDiagramImportLeavesNoCopyInTheGroupFolder) {
    // The chosen file lies outside the group's folder, so an import has to copy it before the
    // group can refuse it.
    QTemporaryDir fora;
    // The group's file path is what gives it a folder to copy into.
    g->arquivo = programa.path() + "/Usina.dvgrupo";
    const QString escolhido = fora.path() + QString::fromUtf8("/Térreo.dvdgr");
    QFile f(escolhido);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<diagrama/>");
    f.close();
    dialogos.abrir = [&](const QString&, const QString&) { return escolhido; };
    QAction* importar = nullptr;
    // The menu is asked for on Caldeira's diagram folder, which makes that project the target of
    // the import.
    w.fProjetos->MenuDoNo(No({0, 0, 0}));
    for (QAction* a : w.fProjetos->pmDiagramas->actions())
        if (a->text() == "Importar...")
            importar = a;
    ASSERT_TRUE(importar);
    importar->trigger(); // this group refuses every import
    // The clean-up must remove the copy and leave the user's own file where it was chosen.
    EXPECT_FALSE(QFileInfo::exists(programa.path() + QString::fromUtf8("/Térreo.dvdgr")));
    EXPECT_TRUE(QFileInfo::exists(escolhido));
}

TEST_F(Arvore, DropAcceptanceAndTheGroupFollowsTheTree) {
    // Torre is the third project, at row 2, and the one dragged below.
    ProjetoFalso* terceiro = g->Novo(Projeto::kProjetoExe, "Torre");
    w.fProjetos->AddProjeto(terceiro);
    auto mime = [&](int linha) { return M().mimeData({No({0, linha})}); };
    // The caller owns the data that mimeData returns, so it is kept in a smart pointer and used
    // for all the drops of this test.
    std::unique_ptr<QMimeData> de2(mime(2));
    ASSERT_TRUE(de2);
    EXPECT_EQ(M().mimeData({No({0, 0, 0})}), nullptr); // only projects are dragged
    struct Caso {
        int linha;
        QModelIndex pai;
        bool aceita;
    };
    // A row names the gap above it, and -1 means on the node itself. For a project at row 2, gaps
    // 2 and 3 both leave it where it is, so they are refused, while gaps 0 and 1 really move it.
    const Caso casos[] = {
        {0, No({0}), true},      // above the first
        {1, No({0}), true},      // between the first and the second
        {2, No({0}), false},     // its own place
        {3, No({0}), false},     // just below itself
        {-1, No({0, 0}), false}, // on a project node
        {-1, No({0}), false},    // on the group
        {0, No({0, 0}), false},  // among a project's folders
    };
    for (const Caso& c : casos)
        EXPECT_EQ(M().canDropMimeData(de2.get(), Qt::MoveAction, c.linha, 0, c.pai), c.aceita) << c.linha;
    // Torre dropped above the first: it moves, the others keep their order (no swap).
    M().dropMimeData(de2.get(), Qt::MoveAction, 0, 0, No({0}));
    QStringList nomes;
    for (int i = 0; i < g->GetNumProjetos(); ++i)
        nomes << g->GetProjeto(i)->GetNome();
    EXPECT_EQ(nomes.join(u','), "Torre,Caldeira,PID");
    EXPECT_EQ(No({0, 0}).data().toString(), "Torre (Vesna)");
    // PID went from row 1 to row 2, so its first code is now reached through {0, 2, 1, 0}.
    EXPECT_EQ(No({0, 2, 1, 0}).data().toString(), "C1"); // the folders moved with the node
    EXPECT_TRUE(g->modificado);
}

TEST_F(Arvore, ModuleNodesKeepTheirIndexWhenHidden) {
    // Both names get a node and both rows are hidden in the view, but the model still counts them.
    // The row of a module node can therefore be used as its index in the project's list, which
    // leaving out hidden modules would break.
    g->modulos = {"semPacote", "outro"};
    w.fProjetos->AtualizarModulos(caldeira);
    const QModelIndex pasta = No({0, 0, 2});
    ASSERT_EQ(M().rowCount(pasta), 2);
    EXPECT_TRUE(w.fProjetos->vtProjetos->isRowHidden(0, pasta));
    EXPECT_TRUE(w.fProjetos->vtProjetos->isRowHidden(1, pasta));
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("Módulo 'semPacote' não encontrado.")), 1);
    EXPECT_EQ(M().GetTipoNo(M().index(1, 0, pasta)), tnModulo);
}

TEST_F(Arvore, ARefreshFollowsAnEquipmentWithOtherModules) {
    // As after the options dialog chose another equipment.
    g->modulos = {"semPacote", "outro"};
    // The general refresh has to notice that the list of modules changed, since AtualizarModulos
    // is not called here.
    w.fProjetos->Atualizar();
    EXPECT_EQ(M().rowCount(No({0, 0, 2})), 2);
    dialogos.caixas.clear();
    // Building the nodes again would repeat the message about the missing module, so an empty list
    // of boxes shows that the second refresh left them alone.
    w.fProjetos->Atualizar();
    EXPECT_TRUE(dialogos.caixas.empty()) << "unchanged modules are not built again";
}

TEST_F(Arvore, DoubleClickOnAProjectMakesItActive) {
    // The active project is part of the group, so changing it marks the group as modified. With a
    // block project active, the connect command is off.
    w.fProjetos->DuploClique(No({0, 1}));
    EXPECT_EQ(g->ativo, bloco);
    EXPECT_TRUE(g->modificado);
    EXPECT_FALSE(w.Botao(TMainForm::cmConectar)->isEnabled());
}

TEST_F(Arvore, RemovingAProjectAsksFirst) {
    QMenu* m = w.fProjetos->MenuDoNo(No({0, 1}));
    // The answers are used in order: the first trigger gets "Não" and removes nothing, the second
    // gets "Sim". The menu is asked for once, so its target must outlive a refused removal.
    dialogos.respostas = {mrNao, mrSim};
    m->actions().at(0)->trigger();
    EXPECT_EQ(g->GetNumProjetos(), 2);
    m->actions().at(0)->trigger();
    EXPECT_EQ(g->GetNumProjetos(), 1);
    EXPECT_EQ(M().rowCount(No({0})), 1);
    EXPECT_EQ(dialogos.Contar("Tem certeza que deseja remover 'PID' do projeto?"), 2);
}

// Project files the group names that could not be opened (missing, broken, or clashing with a
// loaded project's name) stay in the tree after the loaded ones, marked, with the reason; the
// loaded projects keep their nodes, and a save keeps every file in the group file.
TEST_F(Arvore, ProjectsThatCouldNotBeOpenedStayInTheTreeMarked) {
    QTemporaryDir pasta;
    const QString p = pasta.path();
    // The sample group supplies PID.dvbloco, which is used here as the good file and, copied, as
    // the one with a repeated name.
    ASSERT_FALSE(EscreverGrupoAmostra(p).isEmpty());
    {
        // This group serves only to write Rampa.dvbloco. The block ends before the test's own
        // group is opened, so neither it nor the project is alive by then.
        GrupoProjetos outro(QStringLiteral("Outro"), false);
        ProjetoBloco rampa(&outro, QStringLiteral("Rampa"), QStringLiteral("Rampa"), QStringLiteral("1.0"));
        rampa.CriarDocumentosNovos();
        ASSERT_TRUE(rampa.Salvar(p));
    }
    EscreverArquivo(p + "/ruim.dvbloco", "<projeto");
    QDir().mkpath(p + "/sub");
    // The copy holds the same project under another path, so it is its name that clashes and not
    // its file.
    ASSERT_TRUE(QFile::copy(p + "/PID.dvbloco", p + "/sub/PID.dvbloco"));
    // Good and bad files alternate on purpose: missing, PID, broken, Rampa, repeated name. The
    // tree must put the loaded ones first, while a save must give back this order.
    EscreverArquivo(p + "/Usina.dvgrupo",
                    "<grupo ativo=\"PID\"><projeto path=\"falta.dvbloco\"/><projeto path=\"PID.dvbloco\"/>"
                    "<projeto path=\"ruim.dvbloco\"/><projeto path=\"Rampa.dvbloco\"/>"
                    "<projeto path=\"sub/PID.dvbloco\"/></grupo>");
    auto real = GrupoProjetosJanela::Abrir(p + "/Usina.dvgrupo");
    ASSERT_TRUE(real);
    GrupoJanela* grupo = real.get();
    ASSERT_EQ(grupo->GetNumProjetos(), 2);
    w.SetGrupo(std::move(real));

    // Five rows are the two loaded projects followed by the three that failed, in the order the
    // group file names them.
    ASSERT_EQ(M().rowCount(No({0})), 5);
    // The loaded projects keep the rows of their indexes in the group.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(M().GetProjetoDoNo(No({0, i})), grupo->GetProjeto(i));
        EXPECT_EQ(M().NoProjeto(grupo->GetProjeto(i)), No({0, i}));
        EXPECT_EQ(M().GetTipoNo(No({0, i})), tnProjeto);
        // A loaded project has no text colour of its own, so the red of the failed ones is what
        // sets them apart.
        EXPECT_FALSE(No({0, i}).data(Qt::ForegroundRole).isValid());
    }
    EXPECT_EQ(No({0, 0}).data().toString(), "PID");
    EXPECT_EQ(No({0, 1}).data().toString(), "Rampa");
    EXPECT_EQ(M().rowCount(No({0, 0, 1})), 2);

    struct Caso {
        int linha;
        QString texto;
        QString motivo;
    };
    const Caso casos[] = {
        {2, "falta", TextoF(textos::kArquivoNaoPodeSerEncontrado, {p + "/falta.dvbloco"})},
        {3, "ruim",
         Texto(textos::kArquivoInvalidoProjeto) + "\r\n" + QDir::toNativeSeparators(p + "/ruim.dvbloco") +
             "\r\n" + MotivoXmlInvalido(p + "/ruim.dvbloco")},
        {4, "PID",
         TextoF(textos::kProjetoNomeRepetidoGrupo, {QDir::toNativeSeparators(p + "/sub/PID.dvbloco"),
                                                    QDir::toNativeSeparators(p + "/PID.dvbloco")})},
    };
    QStringList caixas;
    for (const auto& c : dialogos.caixas)
        caixas << c.texto;
    // The name is noted before the loop, because each failed node is double clicked and none of
    // them may change the active project.
    const QString ativo = grupo->GetProjetoAtivo()->GetNome();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        const QModelIndex no = No({0, c.linha});
        EXPECT_EQ(no.data().toString(), c.texto);
        EXPECT_EQ(no.data(Qt::ToolTipRole).toString().toStdString(), c.motivo.toStdString());
        EXPECT_TRUE(caixas.contains(c.motivo)); // what the user was told at open
        EXPECT_EQ(no.data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        // The picture is the one an unmodified block project has.
        EXPECT_EQ(no.data(ModeloProjetos::kPapelFigura).toInt(), 4);
        EXPECT_EQ(M().rowCount(no), 0);
        EXPECT_EQ(M().GetProjetoDoNo(no), nullptr);
        // No command: no menu, no rename, no drag; a double click leaves the active project.
        EXPECT_EQ(w.fProjetos->MenuDoNo(no), nullptr);
        EXPECT_FALSE(M().flags(no) & (Qt::ItemIsEditable | Qt::ItemIsDragEnabled));
        w.fProjetos->DuploClique(no);
        EXPECT_EQ(grupo->GetProjetoAtivo()->GetNome(), ativo);
    }

    // A plain save keeps every file the group names, in its place.
    w.Botao(TMainForm::cmSalvar)->trigger();
    // The whole file is compared, so a failed entry that was dropped, moved behind the loaded ones
    // or written with another path would be noticed.
    EXPECT_EQ(LerArquivo(p + "/Usina.dvgrupo").toStdString(), "<?xml version=\"1.0\"?>\n"
                                                              "<grupo ativo=\"PID\">\n"
                                                              "  <projeto path=\"falta.dvbloco\" />\n"
                                                              "  <projeto path=\"PID.dvbloco\" />\n"
                                                              "  <projeto path=\"ruim.dvbloco\" />\n"
                                                              "  <projeto path=\"Rampa.dvbloco\" />\n"
                                                              "  <projeto path=\"sub/PID.dvbloco\" />\n"
                                                              "</grupo>\n");
    // The save must not disturb the tree either: the failed nodes are still there and row 1 still
    // belongs to the second loaded project.
    EXPECT_EQ(M().rowCount(No({0})), 5);
    EXPECT_EQ(M().GetProjetoDoNo(No({0, 1})), grupo->GetProjeto(1));
    w.SetGrupo(nullptr); // lets go of the group's lock before its folder goes
}

// A real block project beside the fixture's, with one module reference.
struct ArvoreBloco : Arvore {
    ArvoreBloco() {
        bomba = new ProjetoBloco(g, "Bomba", "", "");
        ModuloProjeto* m = bomba->MudarModulos(*bomba->Licenciar(Ato::Editar)).AddModulo("mdbm");
        m->AddParam("version", "2");
        // The project enters the group first and the tree second. The modified mark is cleared
        // last, after the setup that could set it.
        g->AddProjeto(bomba);
        w.fProjetos->AddProjeto(bomba);
        bomba->SetModificado(false);
    }
    // Each reference becomes one string with its parameters and its version, as
    // "mdbm(version=2)v2". Showing both makes it visible when the "version" parameter and the
    // stored version disagree.
    QStringList Referencias() const {
        QStringList r;
        for (const ModuloProjeto* m : bomba->modulos.Itens()) {
            QStringList ps;
            for (const ParamModulo& p : m->GetParametros())
                ps << p.nome + '=' + p.valor;
            r << m->GetNome() + '(' + ps.join(u',') + ")v" + QString::number(m->GetVersao());
        }
        return r;
    }
    ProjetoBloco* bomba = nullptr;
};

TEST_F(ArvoreBloco, ModuleReferencesAreAddedEditedAndRemovedThroughTheDialog) {
    TFrameProjetos& f = *w.fProjetos;
    EXPECT_EQ(No({0, 2, 3, 0}).data().toString(), "mdbm");

    // "Novo módulo": a parameter whose value was never typed is stored as "-", as its row shows it.
    QuandoModal([](QWidget* m) {
        auto* d = static_cast<TFormModulo*>(m);
        d->edNome->setText("tags");
        d->btAdicionar->click();
        d->btOK->click();
    });
    f.MenuDoNo(No({0, 2, 3}))->actions().at(0)->trigger();
    // Without a "version" parameter the stored version is 0, as the "v0" of "tags" shows.
    EXPECT_EQ(Referencias(), QStringList({"mdbm(version=2)v2", "tags(Param1=-)v0"}));
    EXPECT_EQ(No({0, 2, 3, 1}).data().toString(), "tags");
    EXPECT_TRUE(bomba->GetModificado());

    // Editing, by double click: name and rows replace the old ones; "version" sets the version.
    struct Caso {
        const char* nome;
        QString versao;
        QStringList referencias;
        int erros;
    } casos[] = {
        {"tagx", "3", {"mdbm(version=2)v2", "tagx(Param1=-,version=3)v3"}, 0},
        {"tagy", "x", {"mdbm(version=2)v2", "tagx(Param1=-,version=3)v3"}, 1},
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        bomba->SetModificado(false);
        QuandoModal([&c](QWidget* m) {
            auto* d = static_cast<TFormModulo*>(m);
            d->edNome->setText(c.nome);
            // In the first case the reference has one row and needs a second. In the second case
            // the "version" row is already there, and adding another would shift what is checked.
            if (d->GetNumParams() == 1)
                d->btAdicionar->click();
            // The cells are written directly, without the in-place editor, since only what the
            // dialog hands over matters here.
            d->lvParams->topLevelItem(1)->setText(0, "version");
            d->lvParams->topLevelItem(1)->setText(1, c.versao);
            d->btOK->click();
        });
        f.DuploClique(No({0, 2, 3, 1}));
        EXPECT_EQ(Referencias(), c.referencias) << c.nome;
        EXPECT_EQ(static_cast<int>(dialogos.caixas.size()), c.erros) << c.nome;
        EXPECT_EQ(bomba->GetModificado(), c.erros == 0) << c.nome;
        EXPECT_EQ(No({0, 2, 3, 1}).data().toString(), "tagx");
    }
    // Cancel changes nothing.
    ClicarNoModal("Cancelar");
    f.DuploClique(No({0, 2, 3, 0}));
    EXPECT_EQ(Referencias().size(), 2);

    // "Remover" asks; "Não" keeps the reference.
    QMenu* menu = f.MenuDoNo(No({0, 2, 3, 0}));
    ASSERT_EQ(menu, f.pmModulo);
    // One action serves the module nodes of both kinds of project, so the pointer kept here can be
    // checked again for the equipment project at the end.
    QAction* remover = menu->actions().at(0);
    EXPECT_TRUE(remover->isVisible());
    dialogos.respostas = {mrNao, mrSim};
    remover->trigger();
    EXPECT_EQ(Referencias().size(), 2);
    // The same action is triggered twice without asking for the menu again: the node it was opened
    // on is still the target after "Não".
    remover->trigger();
    EXPECT_EQ(Referencias(), QStringList({"tagx(Param1=-,version=3)v3"}));
    EXPECT_EQ(M().rowCount(No({0, 2, 3})), 1);
    // With "mdbm" gone, "tagx" moves up to row 0, in step with the list of references.
    EXPECT_EQ(No({0, 2, 3, 0}).data().toString(), "tagx");
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("Tem certeza que deseja remover o módulo selecionado?")), 2);
    // An equipment project's modules cannot be removed.
    g->modulos = {"mdbm"};
    f.AtualizarModulos(caldeira);
    // The menu is asked for to set which entries are visible; its return value is of no use here.
    f.MenuDoNo(No({0, 0, 2, 0}));
    EXPECT_FALSE(remover->isVisible());
}

// While a build reads them, each removal of the tree is refused in the one box before it asks
// anything, and nothing goes; once the build ended each asks again.
TEST_F(ArvoreBloco, EachRemovalIsRefusedBeforeItsQuestionDuringABuild) {
    TFrameProjetos& f = *w.fProjetos;
    const auto aguarde = [](const char* ato) {
        return TextoF(textos::kAguardeCompilacaoAntes, {QString::fromUtf8(ato)});
    };
    const int projetos = g->GetNumProjetos();
    // The table holds the commands as member pointers, so the loops call them directly with a
    // node, without menus. Removing a module counts as changing the project, so its refusal says
    // "alterar" where the others say "remover".
    const struct {
        const char* porta;
        std::initializer_list<int> no;
        void (TFrameProjetos::*remover)(const QModelIndex&);
        QString recusa;
        QString pergunta;
    } portas[] = {
        {"project",
         {0, 2},
         &TFrameProjetos::RemoverProjeto,
         aguarde("remover"),
         "Tem certeza que deseja remover 'Bomba' do projeto?"},
        {"diagram",
         {0, 0, 0, 0},
         &TFrameProjetos::RemoverDiagrama,
         aguarde("remover"),
         "Tem certeza que deseja remover o diagrama?"},
        {"code",
         {0, 0, 1, 0},
         &TFrameProjetos::RemoverCodigo,
         aguarde("remover"),
         QString::fromUtf8("Tem certeza que deseja remover o código?")},
        {"module",
         {0, 2, 3, 0},
         &TFrameProjetos::RemoverModulo,
         aguarde("alterar"),
         QString::fromUtf8("Tem certeza que deseja remover o módulo selecionado?")},
    };
    g->GetEstado().IniciarCompilacaoTodos();
    for (const auto& p : portas) {
        SCOPED_TRACE(p.porta);
        dialogos.caixas.clear();
        // A "Sim" is ready although no question is expected: if a command asked before consulting
        // the gate, the removal would go through and the counts below would show it.
        dialogos.respostas = {mrSim};
        (f.*p.remover)(No(p.no));
        EXPECT_EQ(dialogos.caixas, (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, p.recusa}}));
        // The unused answer is thrown away, or a question of a later step would take it.
        dialogos.respostas.clear();
    }
    // A new module reference, and a reference opened by a double click to be edited: refused
    // before the dialog opens (one that opened is cancelled).
    const std::function<void()> dialogosModulo[] = {[&] {
                                                        f.NovoModulo(No({0, 2, 3}));
                                                    },
                                                    [&] {
                                                        f.DuploClique(No({0, 2, 3, 0}));
                                                    }};
    for (const auto& abrir : dialogosModulo) {
        dialogos.caixas.clear();
        // The flag is shared with the timer's function, so it stays alive however late the timer
        // fires.
        auto dialogo = std::make_shared<bool>(false);
        // If a dialog did open, this would run inside its event loop, note it and cancel it, so
        // that the test fails instead of hanging. If none opens, it runs in the processEvents
        // below and finds no modal window.
        QTimer::singleShot(0, [dialogo] {
            if (auto* m = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                *dialogo = true;
                m->reject();
            }
        });
        abrir();
        QCoreApplication::processEvents();
        EXPECT_FALSE(*dialogo);
        EXPECT_EQ(dialogos.caixas,
                  (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Erro, aguarde("alterar")}}));
    }
    // The counts are taken once more after the refusals, for a box alone does not prove that
    // nothing was removed.
    EXPECT_EQ(g->GetNumProjetos(), projetos);
    EXPECT_EQ(bomba->modulos.Count(), 1u);
    g->GetEstado().TerminarCompilacao();
    // Idle: each asks its question first ("Não" keeps everything).
    for (const auto& p : portas) {
        SCOPED_TRACE(p.porta);
        // No answer is scripted now, and the counts after the loop require that nothing is
        // removed. The one confirmation box shows that the command got past the gate.
        dialogos.caixas.clear();
        (f.*p.remover)(No(p.no));
        EXPECT_EQ(dialogos.caixas,
                  (std::vector<DialogosRoteiro::Caixa>{{TipoDialogo::Confirmacao, p.pergunta}}));
    }
    EXPECT_EQ(g->GetNumProjetos(), projetos);
    EXPECT_EQ(bomba->modulos.Count(), 1u);
}

TEST_F(ArvoreBloco, TheHelpAndVariablesEntriesOpenOneEditorEachThatClosesWithItsProject) {
    TFrameProjetos& f = *w.fProjetos;
    EXPECT_EQ(f.GetAjuda(bomba), nullptr);
    f.DuploClique(No({0, 2, 2})); // no variables editor installed: nothing happens
    int criados = 0;
    ProjetoBloco* doEditor = nullptr;
    // The function is installed for the class, not for this frame, and refers to local variables
    // of the test. It has to be taken out again before they go, which happens further down.
    TFrameProjetos::DefinirEditorVariaveis([&](QWidget* dono, ProjetoBloco* b) {
        ++criados;
        doEditor = b;
        return new QWidget(dono, Qt::Window);
    });
    f.DuploClique(No({0, 2, 2}));
    // The second double click must bring back the window of the first, so the function runs once.
    f.DuploClique(No({0, 2, 2}));
    EXPECT_EQ(criados, 1);
    EXPECT_EQ(doEditor, bomba);
    // The open window is what this call returns; the guarded pointer will show later whether it
    // was destroyed.
    QPointer<QWidget> variaveis = f.AbrirVariaveis(bomba);
    EXPECT_TRUE(variaveis);
    TFrameProjetos::DefinirEditorVariaveis(nullptr);
    f.DuploClique(No({0, 2, 4}));
    QPointer<TFormEditDescricao> editor = f.GetAjuda(bomba);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->GetProjeto(), bomba);
    // A child window of the main window, brought to the front by the next double click.
    const auto janelas = [&] {
        int n = 0;
        // A comparison adds 0 or 1, so the result is the number of child windows that hold this
        // editor.
        for (QMdiSubWindow* s : w.MDI->subWindowList())
            n += s->widget() == editor.data();
        return n;
    };
    EXPECT_EQ(janelas(), 1);
    f.DuploClique(No({0, 2, 4}));
    EXPECT_EQ(f.GetAjuda(bomba), editor.data());
    EXPECT_EQ(janelas(), 1);
    EXPECT_EQ(w.MDI->activeSubWindow() ? w.MDI->activeSubWindow()->widget() : nullptr, editor.data());
    // Removing the project from the group closes its editor before the project goes.
    dialogos.respostas = {mrSim};
    // The first entry of the project menu is the removal. Its question is answered with "Sim" by
    // the line above.
    f.MenuDoNo(No({0, 2}))->actions().at(0)->trigger();
    // Both guarded pointers being null shows that the windows were really destroyed and not just
    // hidden.
    EXPECT_FALSE(editor);
    EXPECT_FALSE(variaveis);
    EXPECT_EQ(f.GetAjuda(bomba), nullptr);
    EXPECT_TRUE(w.MDI->subWindowList().isEmpty());
}

// The group drops a project on its own and a new one is made where it lived: the refresh closes the
// removed one's editors and the new one is not given them.
TEST_F(ArvoreBloco, AProjectAtAReusedAddressIsNotGivenTheEditorsOfTheRemovedOne) {
    TFrameProjetos& f = *w.fProjetos;
    int criados = 0;
    TFrameProjetos::DefinirEditorVariaveis([&](QWidget* dono, ProjetoBloco*) {
        ++criados;
        return new QWidget(dono, Qt::Window);
    });
    // The project is built in this local storage so that a second one can be placed at exactly the
    // same address, which the heap would not promise. The storage has the size and alignment the
    // class needs.
    alignas(ProjetoBloco) std::byte lugar[sizeof(ProjetoBloco)];
    auto* antigo = new (lugar) ProjetoBloco(g, "Valvula", "", "");
    // The group's list owns its projects through smart pointers, so this storage must be taken
    // back from it before the entry goes.
    g->projetos.emplace_back(antigo);
    f.AddProjeto(antigo);
    QPointer<TFormEditDescricao> ajuda = f.AbrirAjuda(antigo);
    QPointer<QWidget> variaveis = f.AbrirVariaveis(antigo);
    // The fixture's storage, not the heap: the group lets go of it without freeing it.
    const auto soltar = [&] {
        // Releasing first is essential: removing the entry while it still owned the project would
        // free memory that was never allocated.
        static_cast<void>(g->projetos.back().release());
        g->projetos.pop_back();
    };
    soltar();
    // A project made in given storage is destroyed by hand. The group no longer lists it by now,
    // but its two windows are still open.
    antigo->~ProjetoBloco();
    auto* novo = new (lugar) ProjetoBloco(g, "Valvula", "", "");
    g->projetos.emplace_back(novo);
    // Old and new project have the same address and even the same name, so a comparison of
    // pointers could not tell them apart. The refresh must still see that the first is gone and
    // close its windows.
    f.Atualizar();
    EXPECT_FALSE(ajuda);
    EXPECT_FALSE(variaveis);
    EXPECT_EQ(f.GetAjuda(novo), nullptr);
    // The new project gets a window of its own, so the function has run twice: once for each
    // project.
    EXPECT_NE(f.AbrirVariaveis(novo), nullptr);
    EXPECT_EQ(criados, 2);
    TFrameProjetos::DefinirEditorVariaveis(nullptr);
    soltar();
    // The group lets go of the project first, then the refresh takes it out of the tree and closes
    // its window, and only then is it destroyed. Ending it earlier would leave the tree pointing
    // at a dead project.
    f.Atualizar();
    novo->~ProjetoBloco();
}

} // namespace
