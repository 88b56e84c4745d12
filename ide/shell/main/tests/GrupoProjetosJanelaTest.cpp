/*
 * Drives the real group classes through the main window: files are loaded, imported, created,
 * saved and compiled, and the results are read back from the tree, the buttons, the message panel
 * and the disk. The fixture points the program at temporary folders before it builds the window,
 * and scripted answers stand in for the file and message dialogs. Commands are mostly started by
 * triggering the window's own buttons, so the path from button to group is covered too. Builds run
 * on a thread of their own, so a test has to wait for them before it reads their outcome.
 */
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "CompilacaoThread.h"
#include "DialogosRoteiro.h"
#include "GrupoAmostra.h"
#include "GrupoJanela.h"
#include "GrupoProjetosJanela.h"
#include "TFrameProjetos.h"
#include "TFrameStatusCompilacao.h"
#include "TMainForm.h"

namespace {

// The program's own group behind the main window, on files in a folder of their own.
struct GrupoReal : ::testing::Test {
    // The folder, its Interfaces subfolder and LOCALAPPDATA are set before the window is built;
    // that is why the window is made in the body and not in a member initialiser.
    GrupoReal() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        qputenv("LOCALAPPDATA", programa.path().toUtf8());
        w = std::make_unique<TMainForm>(); // on the program folder above
    }
    ~GrupoReal() override { DefinirPastaPrograma(QString()); }
    ModeloProjetos& M() { return *w->fProjetos->Modelo(); }
    // Follows row numbers down from the invisible root, with column 0 at each level. For example
    // {0, 0, 1} is the group, its first project, then that project's second folder, "Códigos". An
    // empty path gives the invalid root index.
    QModelIndex No(std::initializer_list<int> caminho) {
        QModelIndex i;
        for (int r : caminho)
            i = M().index(r, 0, i);
        return i;
    }
    // "Carregar..." with the file dialog answering `arquivo`.
    void Carregar(const QString& arquivo) {
        // The answer is installed before the trigger because the dialog is asked for inside it. It
        // stays in place until another one replaces it; an empty name plays a cancelled dialog.
        dialogos.abrir = [arquivo](const QString&, const QString&) { return arquivo; };
        w->Botao(TMainForm::cmCarregar)->trigger();
    }
    // Members are destroyed in reverse order, so the window declared last goes first, while the
    // scripted dialogs and both folders still exist.
    QTemporaryDir programa;
    QTemporaryDir pasta;
    DialogosRoteiro dialogos;
    std::unique_ptr<TMainForm> w;
};

TEST_F(GrupoReal, OpensAGroupFileThroughTheDialogAndTheTreeShowsIt) {
    const QString arquivo = EscreverGrupoAmostra(pasta.path());
    ASSERT_FALSE(arquivo.isEmpty());
    Carregar(arquivo);
    ASSERT_TRUE(w->GetGrupo());
    EXPECT_EQ(w->windowTitle(), "Usina - Dravik");
    EXPECT_EQ(w->GetGrupo()->GetArquivo(), QFileInfo(arquivo).absoluteFilePath());
    EXPECT_FALSE(w->GetGrupo()->GetModificado());
    struct Caso {
        std::initializer_list<int> no;
        TipoNo tipo;
        QString texto;
        int filhos;
    };
    // Each row holds a path in the tree, the node type, its text and its number of children. The
    // project has five child folders, so {0, 0, 4} is the last of them.
    const Caso casos[] = {
        {{0}, tnGrupo, "Usina", 1},
        {{0, 0}, tnProjeto, "PID", 5},
        {{0, 0, 0}, tnPastaDiagramas, "Diagramas", 1},
        {{0, 0, 0, 0}, tnDiagrama, "Desenho do bloco", 0},
        {{0, 0, 1}, tnPastaCodigos, QString::fromUtf8("Códigos"), 2},
        {{0, 0, 1, 0}, tnCodigo, "exec", 0}, // in name order
        {{0, 0, 1, 1}, tnCodigo, "init", 0},
        {{0, 0, 2}, tnPastaVariaveis, QString::fromUtf8("Variáveis"), 0},
        {{0, 0, 4}, tnAjuda, "Ajuda", 0},
    };
    for (const Caso& c : casos) {
        const QModelIndex i = No(c.no);
        EXPECT_EQ(M().GetTipoNo(i), c.tipo) << c.texto.toStdString();
        EXPECT_EQ(i.data().toString(), c.texto);
        EXPECT_EQ(M().rowCount(i), c.filhos) << c.texto.toStdString();
    }
    // The active project of the file is the window's: bold in the tree, its commands on.
    EXPECT_TRUE(No({0, 0}).data(Qt::FontRole).value<QFont>().bold());
    // The node must lead to the very same project object the group calls active, not just to one
    // with the same name.
    EXPECT_EQ(w->GetGrupo()->GetProjetoAtivo(), M().GetProjetoDoNo(No({0, 0})));
    EXPECT_TRUE(w->Botao(TMainForm::cmCompilar)->isEnabled());
    EXPECT_TRUE(dialogos.caixas.empty());
}

// An imported project becomes the active one: its commands and its item bar follow at once; a
// closed group leaves no item bar.
TEST_F(GrupoReal, AnImportedProjectGetsItsButtonsAndItemBar) {
    // Called for the files it writes: the group itself is not opened, but its block project
    // "PID.dvbloco" is imported below.
    ASSERT_FALSE(EscreverGrupoAmostra(pasta.path()).isEmpty());
    // The bars are checked with isVisible(), which is false for any child of a window that is not
    // shown.
    w->show();
    // A group without projects has nothing to compile, which gives the disabled state that the
    // import must change.
    w->SetGrupo(std::make_unique<GrupoProjetosJanela>());
    EXPECT_FALSE(w->Botao(TMainForm::cmCompilar)->isEnabled());
    const QString projeto = pasta.path() + "/PID.dvbloco";
    ASSERT_TRUE(QFile::exists(projeto));
    dialogos.abrir = [projeto](const QString&, const QString&) { return projeto; };
    w->GetGrupo()->ImportarProjeto();
    ASSERT_EQ(w->GetGrupo()->GetNumProjetos(), 1);
    EXPECT_TRUE(w->Botao(TMainForm::cmCompilar)->isEnabled());
    EXPECT_TRUE(w->BarraItensBloco()->isVisible());
    EXPECT_FALSE(w->BarraItensExe()->isVisible());
    w->FecharGrupo();
    EXPECT_FALSE(w->BarraItensBloco()->isVisible());
    EXPECT_FALSE(w->BarraItensExe()->isVisible());
}

TEST_F(GrupoReal, AFileThatIsNoXmlLeavesNoGroupAndACancelledDialogKeepsTheOpenOne) {
    Carregar(EscreverGrupoAmostra(pasta.path()));
    ASSERT_TRUE(w->GetGrupo());
    // The empty name plays a cancelled dialog, so the group opened before has to survive with its
    // name.
    Carregar(QString());
    ASSERT_TRUE(w->GetGrupo());
    EXPECT_EQ(w->GetGrupo()->GetNome(), "Usina");

    const QString ruim = pasta.path() + "/ruim.dvgrupo";
    QFile f(ruim);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The tag is never closed, so parsing fails on the first line, the one the message has to
    // name.
    f.write("<grupo");
    f.close();
    Carregar(ruim);
    // A failed load does not bring the previous group back: the window holds none and the tree has
    // no rows.
    EXPECT_EQ(w->GetGrupo(), nullptr);
    EXPECT_EQ(M().rowCount(), 0);
    // The message names the file and the cause.
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    // Takes fields 0 and 1 of the text split at the line breaks, the heading and the path in
    // native form; the cause is looked for separately below.
    EXPECT_EQ(dialogos.caixas[0].texto.section(QStringLiteral("\r\n"), 0, 1),
              QString::fromUtf8("Arquivo inválido.\r\n") + QDir::toNativeSeparators(ruim));
    EXPECT_TRUE(dialogos.caixas[0].texto.contains(QString::fromUtf8("malformado na linha 1")))
        << dialogos.caixas[0].texto.toStdString();
}

TEST_F(GrupoReal, ANewGroupWithABlockProjectIsSavedAndOpensAgain) {
    // Registered before cmNovo is triggered, because the modal dialog runs inside the trigger and
    // would otherwise wait for an answer. The kind is chosen with "Bloco" before "Criar" confirms,
    // and the spaces around the name must be gone in the tree.
    QuandoModal([](QWidget* m) {
        m->findChild<QLineEdit*>()->setText(QStringLiteral(" Rampa "));
        for (const char* botao : {"Bloco", "Criar"})
            for (QPushButton* b : m->findChildren<QPushButton*>())
                if (b->text() == QLatin1String(botao))
                    b->click();
    });
    w->Botao(TMainForm::cmNovo)->trigger();
    ASSERT_TRUE(w->GetGrupo());
    EXPECT_TRUE(w->GetGrupo()->GetModificado());
    EXPECT_EQ(No({0, 0}).data().toString(), "Rampa");
    EXPECT_EQ(M().rowCount(No({0, 0, 1})), 2); // init and exec

    // The new group has no file yet, so saving asks for a folder. The group file takes the default
    // name "Novo Projeto" and the project file its own name, "Rampa".
    dialogos.pasta = [this](const QString&) { return pasta.path(); };
    w->Botao(TMainForm::cmSalvar)->trigger();
    EXPECT_FALSE(w->GetGrupo()->GetModificado());
    const QString arquivo = pasta.path() + "/Novo Projeto.dvgrupo";
    ASSERT_TRUE(QFile::exists(arquivo));
    ASSERT_TRUE(QFile::exists(pasta.path() + "/Rampa.dvbloco"));

    // Loading replaces the group in memory, so the checks below read what the saved files really
    // hold.
    Carregar(arquivo);
    ASSERT_TRUE(w->GetGrupo());
    ASSERT_EQ(w->GetGrupo()->GetNumProjetos(), 1);
    EXPECT_EQ(No({0, 0}).data().toString(), "Rampa");
    EXPECT_EQ(M().rowCount(No({0, 0, 0})), 1);
    EXPECT_EQ(M().rowCount(No({0, 0, 1})), 2);
}

TEST_F(GrupoReal, TheCompileButtonBuildsOnItsThreadAndTheMessagesNestUnderTheirHeading) {
    Carregar(EscreverGrupoAmostra(pasta.path()));
    ASSERT_TRUE(w->GetGrupo());
    w->Botao(TMainForm::cmCompilar)->trigger();
    // Triggering returns while the build still runs on its thread, so the state is already
    // "compiling" here. The wait of up to 60 seconds must end before the flags and messages are
    // read.
    EXPECT_TRUE(w->GetCompilando());
    ASSERT_TRUE(CompilacaoThread::AguardarTodas(60000));
    EXPECT_FALSE(w->GetCompilando());
    EXPECT_FALSE(w->GetGrupo()->GetCompilando());

    QStandardItemModel* painel = w->frCompilacao->Modelo();
    ASSERT_EQ(painel->rowCount(), 1);
    const QStandardItem* titulo = painel->item(0);
    EXPECT_TRUE(titulo->text().endsWith("Compilando 'PID'")) << titulo->text().toStdString();
    ASSERT_GE(titulo->rowCount(), 1);
    const QString ultima = titulo->child(titulo->rowCount() - 1)->text();
    EXPECT_TRUE(ultima.endsWith("Bloco compilado com sucesso")) << ultima.toStdString();
    // The group's message list is flat while the panel is a tree, so the count is the heading plus
    // its children: a heading with three messages under it makes four.
    EXPECT_EQ(w->GetGrupo()->GetMensagens()->Quantidade(), 1 + titulo->rowCount());
    EXPECT_TRUE(QFile::exists(pasta.path() + "/PID.kyobj"));
}

// "Compilar Todos" goes on to the next project unless cancelled; a project never saved asks first,
// and declining ends the chain.
TEST_F(GrupoReal, ACompileChainGoesOnOrStopsWhenCancelled) {
    const QString pergunta =
        QString::fromUtf8("O projeto deve ser salvo no mínimo uma vez antes de realizar a ação. Salvar?");
    const QString cancelada = QString::fromUtf8("Compilação dos outros projetos cancelada");
    // The first round lets the chain reach the second project, the second round cancels it during
    // the first project. Both start from a freshly written group.
    for (const bool cancelar : {false, true}) {
        Carregar(EscreverGrupoAmostra(pasta.path()));
        GrupoJanela* g = w->GetGrupo();
        ASSERT_TRUE(g);
        // Never saved, so the chain stops at this project to ask the question; when cancelled it
        // must not get that far.
        ASSERT_TRUE(g->NovoProjetoBloco(QStringLiteral("Rampa")));
        // Drops boxes left from the previous round, so the question is counted for this round
        // alone.
        dialogos.caixas.clear();
        g->Compilar(g->GetProjeto(0), true);
        if (cancelar)
            w->Botao(TMainForm::cmCompilar)->trigger(); // the button cancels while compiling
        ASSERT_TRUE(CompilacaoThread::AguardarTodas(60000));
        EXPECT_FALSE(w->GetCompilando()) << cancelar;
        EXPECT_EQ(dialogos.Contar(pergunta), cancelar ? 0 : 1);
        QStringList topo;
        for (int i = 0; i < w->frCompilacao->Modelo()->rowCount(); ++i)
            topo << w->frCompilacao->Modelo()->item(i)->text();
        // Uncancelled, the panel has the heading of "PID" as its one top row; cancelled, a second
        // top row carries the notice.
        EXPECT_EQ(topo.size(), cancelar ? 2 : 1) << topo.join(u'|').toStdString();
        EXPECT_EQ(topo.last().endsWith(cancelada), cancelar) << topo.join(u'|').toStdString();
        // Clears the flags of the group and of "Rampa", which was added unsaved, so no unsaved
        // work is left when the group closes before the next round.
        w->GetGrupo()->SetModificado(false);
        w->GetGrupo()->GetProjeto(1)->SetModificado(false);
        w->FecharGrupo();
    }
}

} // namespace
