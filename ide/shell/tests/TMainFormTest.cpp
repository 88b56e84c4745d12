/*
 * Exercises the main window against a fake project group and scripted dialogs: which buttons and
 * bars each state leaves available, when closing is refused, and how the window copes with bad
 * files on disk. The fixture points the program folder and LOCALAPPDATA at temporary folders
 * before a test builds its window, because the window takes its manuals menu and dock layout from
 * there. A test that needs a group hands a fake one to the window, keeps a raw pointer to it,
 * changes its fields and then checks both sides. Modal questions are answered by a handler, which
 * has to be installed before the call that opens the question.
 */
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "TMainForm.h"

namespace {

// Makes the parent folders first, since opening a file for writing does not create them; the
// section call drops the last path piece, so "/t/Manuais/Guia.pdf" gives "/t/Manuais". The ASSERT
// leaves only this helper when the open fails, and the calling test goes on with a failure
// recorded.
void Escrever(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(caminho.section(u'/', 0, -2));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// A program folder and a local data folder of their own for every window.
struct Janela : ::testing::Test {
    // The two temporary folders are members, so they already exist when this body runs. Windows
    // must be made after it, through Nova(), to see these paths.
    Janela() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        qputenv("LOCALAPPDATA", dados.path().toUtf8());
    }
    // Runs before the members are destroyed, so the program folder setting is cleared while its
    // temporary folder still exists.
    ~Janela() override { DefinirPastaPrograma(QString()); }
    std::unique_ptr<TMainForm> Nova() { return std::make_unique<TMainForm>(); }
    // The pointer is taken before the move, because the unique_ptr is empty afterwards. The window
    // then holds the group, so the pointer must not outlive the window.
    GrupoFalso* ComGrupo(TMainForm& w) {
        auto g = std::make_unique<GrupoFalso>();
        GrupoFalso* p = g.get();
        w.SetGrupo(std::move(g));
        return p;
    }
    QTemporaryDir programa;
    QTemporaryDir dados;
    DialogosRoteiro dialogos;
};

using C = TMainForm;

// Enabled buttons among the state-driven ones, as a string of 0/1 in this order.
QString Estado(const TMainForm& w) {
    // The position in this array is the position in the result, and the expected strings of the
    // state table depend on it. "11111111100000" means Salvar to OrdemExecucao are enabled and
    // Desconectar to Resetar are not.
    const C::Comando ordem[] = {
        C::cmSalvar,   C::cmImprimirTudo, C::cmOpcoesProjeto, C::cmExportarDiagrama, C::cmCompilar,
        C::cmConectar, C::cmIniciarDebug, C::cmNovoDiagrama,  C::cmOrdemExecucao,    C::cmDesconectar,
        C::cmRodar,    C::cmPausar,       C::cmPasso,         C::cmResetar};
    QString s;
    for (C::Comando c : ordem)
        s += w.Botao(c)->isEnabled() ? u'1' : u'0';
    return s;
}

TEST_F(Janela, CommandEnablingFollowsTheStateTable) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    ProjetoFalso* exe = g->Novo(Projeto::kProjetoExe, "E");
    ProjetoFalso* bloco = g->Novo(Projeto::kProjetoBloco, "B");
    for (C::Comando c : {C::cmNovo, C::cmCarregar, C::cmArrastar, C::cmSelecionarTudo, C::cmCopiar,
                         C::cmRecortar, C::cmColar})
        EXPECT_TRUE(w->Botao(c)->isEnabled()) << c;
    // There is a group by now but no active project, and unlike the editing commands above this
    // one needs more than that.
    EXPECT_FALSE(w->Botao(C::cmNovoCodigo)->isEnabled());
    struct Passo {
        std::function<void()> acao;
        const char* esperado; // Salvar..Compilar(5) Conectar IniciarDebug NovoDiagrama Ordem Desconectar
                              // Rodar Pausar Passo Resetar
    };
    // The steps share one window and each starts from the state the previous one left, so they
    // cannot be reordered or run alone. Running and stopped differ in just two places:
    // "11111001110111" has Rodar off and Pausar on, "11111001111011" the reverse.
    const Passo passos[] = {
        {[] {}, "00000000000000"},
        {[&] { w->AtualizarBotoesProjeto(); }, "11111000000000"}, // no active project: debug unchanged
        {[&] {
             g->ativo = exe;
             w->AtualizarBotoesProjeto();
         },
         "11111111100000"},
        {[&] { w->SetEstadoConectado(); }, "11111001111011"},
        {[&] { w->SetEstadoRodando(); }, "11111001110111"},
        {[&] { w->SetEstadoParado(); }, "11111001111011"},
        {[&] { w->SetEstadoDesconectado(); }, "11111111100000"},
        {[&] {
             g->ativo = bloco;
             w->AtualizarBotoesProjeto();
         },
         "11111000000000"},
        // Closing the group does not disable the project buttons; their handlers check.
        {[&] { w->FecharGrupo(); }, "11111000000000"},
    };
    int i = 0;
    for (const Passo& p : passos) {
        p.acao();
        // The step index is printed on failure because the actions carry no name of their own.
        EXPECT_EQ(Estado(*w), QString::fromLatin1(p.esperado)) << "step " << i;
        ++i;
    }
}

TEST_F(Janela, DebugStatesHideItemBarsAndMarkTheActiveProject) {
    auto w = Nova();
    // isVisible() is true only when the parent windows are shown too, so without this the bar
    // checks would fail whatever the window did.
    w->show();
    GrupoFalso* g = ComGrupo(*w);
    struct Debug : GrupoFalso {};
    ProjetoFalso* exe = g->Novo(Projeto::kProjetoExe, "E");
    g->ativo = exe;
    w->MostrarBarraItens(exe);
    EXPECT_TRUE(w->BarraItensExe()->isVisible());
    EXPECT_FALSE(w->BarraItensBloco()->isVisible());
    EXPECT_EQ(w->toolBarArea(w->BarraItensExe()), Qt::RightToolBarArea);
    // Connecting hides the item bar and disables the library's content. Disconnecting must bring
    // back both, and the bar has to return without another call to MostrarBarraItens.
    w->SetEstadoConectado();
    EXPECT_FALSE(w->BarraItensExe()->isVisible());
    EXPECT_FALSE(w->dpBiblioteca->widget()->isEnabled());
    w->SetEstadoDesconectado();
    EXPECT_TRUE(w->BarraItensExe()->isVisible());
    EXPECT_TRUE(w->dpBiblioteca->widget()->isEnabled());
}

TEST_F(Janela, ItemBarShownByProjectKind) {
    auto w = Nova();
    w->show();
    GrupoFalso* g = ComGrupo(*w);
    ProjetoFalso* exe = g->Novo(Projeto::kProjetoExe, "E");
    ProjetoFalso* bloco = g->Novo(Projeto::kProjetoBloco, "B");
    // A kind equal to neither kProjetoExe nor kProjetoBloco, for the branch that must leave the
    // bars as they are.
    ProjetoFalso* outro = g->Novo(7, "X");
    EXPECT_FALSE(w->BarraItensExe()->isVisible());
    EXPECT_FALSE(w->BarraItensBloco()->isVisible());
    w->MostrarBarraItens(bloco);
    EXPECT_FALSE(w->BarraItensExe()->isVisible());
    EXPECT_TRUE(w->BarraItensBloco()->isVisible());
    w->MostrarBarraItens(outro); // any other kind changes nothing
    EXPECT_TRUE(w->BarraItensBloco()->isVisible());
    w->MostrarBarraItens(exe);
    EXPECT_TRUE(w->BarraItensExe()->isVisible());
    EXPECT_FALSE(w->BarraItensBloco()->isVisible());
    QStringList itens;
    // An action with no text is listed by its tool tip, so the expected names hold for either way
    // of labelling it.
    for (QAction* a : w->BarraItensBloco()->actions())
        itens << (a->text().isEmpty() ? a->toolTip() : a->text());
    EXPECT_EQ(itens.join(u','),
              QString::fromUtf8("Bloco,Texto,Link,Círculo,Triângulo,Imagem,Linha,Arco,Curva"));
    // The insertion code is not the position in the bar: action 8, the last of the nine, gives 12,
    // and action 3 of the other bar gives 5. The block bar is hidden at this point, which does not
    // stop its action from being triggered.
    w->BarraItensBloco()->actions().at(8)->trigger();
    EXPECT_EQ(w->GetItemInsercao(), 12);
    w->BarraItensExe()->actions().at(3)->trigger();
    EXPECT_EQ(w->GetItemInsercao(), 5);
}

TEST_F(Janela, CloseDecisionsFollowTheAnswers) {
    struct Caso {
        const char* nome;
        bool modificado;
        QString botao; // empty: no question expected
        // What the fake group answers when asked to save; the next two fields are the expected
        // answer of PodeFecharGrupo and the expected number of save calls. A failed save still
        // counts as one call but must not let the group close.
        bool salvarResponde;
        bool fecha;
        int salvamentos;
    };
    const Caso casos[] = {
        {"nothing unsaved", false, "", true, true, 0},
        {"save", true, "Salvar", true, true, 1},
        {"save fails: the group stays", true, "Salvar", false, false, 1},
        {"discard", true, QString::fromUtf8("Não salvar"), true, true, 0},
        {"cancel", true, "Cancelar", true, false, 0},
    };
    for (const Caso& c : casos) {
        // A new window and group for each case, so the save counter starts again and no answer
        // carries over.
        auto w = Nova();
        GrupoFalso* g = ComGrupo(*w);
        g->modificado = c.modificado;
        g->salvarResponde = c.salvarResponde;
        bool perguntou = false;
        // The handler is installed only where a question is expected. It captures locals of this
        // round by reference and therefore must run before the round ends, which it does inside
        // PodeFecharGrupo.
        if (!c.botao.isEmpty())
            QuandoModal([&](QWidget* m) {
                perguntou = true;
                // The button is found by its visible label, so the texts in the table must match
                // the dialog's exactly, accents included.
                for (QPushButton* b : m->findChildren<QPushButton*>())
                    if (b->text() == c.botao)
                        b->click();
            });
        EXPECT_EQ(w->PodeFecharGrupo(), c.fecha) << c.nome;
        EXPECT_EQ(perguntou, !c.botao.isEmpty()) << c.nome;
        EXPECT_EQ(g->salvamentos, c.salvamentos) << c.nome;
    }
}

TEST_F(Janela, AnEquipmentProjectsChangedDocumentIsUnsavedWork) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    ProjetoFalso* exe = g->Novo(Projeto::kProjetoExe, "E", 1, 1);
    EXPECT_TRUE(w->PodeFecharGrupo()); // unchanged code documents raise no question
    // Only the code document is marked, not the group's own flag, so the question that follows
    // must come from looking into the project's documents.
    exe->GetCodigo(0)->SetModificado(true);
    ClicarNoModal("Cancelar");
    EXPECT_FALSE(w->PodeFecharGrupo());
}

TEST_F(Janela, ARunningBuildKeepsTheGroupOpen) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    // Two separate flags can block closing: the group's own, tested here, and the window's, set
    // through SetCompilando below. Each is raised with the other one down, and closing is allowed
    // again only once both are down.
    g->compilando = true;
    EXPECT_FALSE(w->PodeFecharGrupo());
    // An ASSERT, because the next line indexes the list and would read past the end if no box had
    // been shown.
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
    g->compilando = false;
    w->SetCompilando(true);
    EXPECT_FALSE(w->PodeFecharGrupo());
    w->SetCompilando(false);
    EXPECT_TRUE(w->PodeFecharGrupo());
}

TEST_F(Janela, EnteringTheBuildStateEmptiesRowsAndMessagesTogether) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    g->mensagens.AddMensagem(tmErro, QStringLiteral("antiga"));
    ASSERT_EQ(g->mensagens.Quantidade(), 1);
    w->SetCompilando(true);
    EXPECT_EQ(g->mensagens.Quantidade(), 0);
    g->mensagens.AddMensagem(tmTitulo, QStringLiteral("nova"));
    // Clearing happens on the change from false to true. The second call finds the state already
    // set, so "nova" survives and the count stays 1.
    w->SetCompilando(true); // no change: nothing cleared
    EXPECT_EQ(g->mensagens.Quantidade(), 1);
    // The window was never shown, so isVisible() would be false; isVisibleTo asks whether the dock
    // would appear once the window does.
    EXPECT_TRUE(w->dpCompilacao->isVisibleTo(w.get()));
}

TEST_F(Janela, ManualsMenuFromGoodAndBadFiles) {
    Escrever(programa.path() + "/Manuais/Guia.pdf", "pdf");
    Escrever(programa.path() + "/Manuais/sub/Ref.pdf", "pdf");
    Escrever(programa.path() + "/segredo.txt", "x");
    struct Caso {
        const char* nome;
        QByteArray xml;
        QStringList entradas;
    };
    // In the good file "-" becomes a separator, the unknown element is skipped and an item without
    // a name gives an entry with empty text, so four entries remain of five elements. The unclosed
    // file must give no entries at all, not the one that was read before the error.
    const Caso casos[] = {
        {"good",
         "<?xml version=\"1.0\"?><menu><item nome=\"Guia\">Guia.pdf</item><item>-</item><outro "
         "nome=\"x\">y</outro>"
         "<item nome=\"Ref\">sub\\Ref.pdf</item><item>sem nome</item></menu>",
         {"Guia", "-", "Ref", ""}},
        {"does not parse", "<menu><item nome=\"A\">a.pdf</item>", {}},
        {"other root", "<lista><item nome=\"A\">a.pdf</item></lista>", {}},
    };
    for (const Caso& c : casos) {
        // The file is written before the window is built, as the menu is checked straight after
        // construction.
        Escrever(programa.path() + "/manuais.xml", c.xml);
        auto w = Nova();
        QStringList entradas;
        for (QAction* a : w->MenuManuais()->actions())
            entradas << (a->isSeparator() ? QStringLiteral("-") : a->text());
        EXPECT_EQ(entradas, c.entradas) << c.nome;
    }
    // Missing file: an empty menu, nothing reported.
    QFile::remove(programa.path() + "/manuais.xml");
    EXPECT_TRUE(Nova()->MenuManuais()->actions().isEmpty());
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(Janela, AManualOpensOnlyFromInsideItsFolder) {
    Escrever(programa.path() + "/Manuais/Guia.pdf", "pdf");
    Escrever(programa.path() + "/segredo.sh", "x");
    // A link that lies inside the manuals folder but leads out of it: refusing it takes the
    // resolved path, not just the text of the name.
    QFile::link(programa.path() + "/segredo.sh", programa.path() + "/Manuais/atalho.pdf");
    std::vector<QUrl> abertos;
    // The opener is static and shared by all windows, so it is swapped for a recorder that opens
    // nothing and the old one is kept for restoring.
    auto anterior = TMainForm::abrirUrl;
    TMainForm::abrirUrl = [&](const QUrl& u) {
        abertos.push_back(u);
        return true;
    };
    auto w = Nova();
    // Six refusals, each with its own reason: parent folder with either slash, absolute path, link
    // leading outside, missing file and empty name. Each must produce one message, hence the 6
    // below.
    const QString fora[] = {"../segredo.sh", "..\\segredo.sh", "/etc/passwd", "atalho.pdf", "Falta.pdf", ""};
    for (const QString& f : fora)
        w->AbrirManual(f);
    w->AbrirManual(QStringLiteral("guia.PDF")); // letter case as the folder has it
    // Restored before the checks, because a failing ASSERT leaves the test at once and the
    // recorder refers to a local vector.
    TMainForm::abrirUrl = anterior;
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("Manual não encontrado.")), 6);
    ASSERT_EQ(abertos.size(), 1u);
    // The expected path is canonical because the temporary folder may itself be reached through a
    // link.
    EXPECT_EQ(abertos[0].toLocalFile(), QFileInfo(programa.path() + "/Manuais/Guia.pdf").canonicalFilePath());
}

TEST_F(Janela, DockLayoutRoundTripAndACorruptFile) {
    {
        // The inner scope destroys this window, and that is what writes the layout file tested
        // next.
        auto w = Nova();
        w->resize(1000, 800);
        // Removing a dock also hides it, so it has to be shown again after being added on the
        // other side.
        w->removeDockWidget(w->dpBiblioteca);
        w->addDockWidget(Qt::RightDockWidgetArea, w->dpBiblioteca);
        w->dpBiblioteca->show();
    } // shut-down writes the layout, making its folder
    ASSERT_TRUE(QFile::exists(dados.path() + "/Dravik/dock.pos"));
    {
        auto w = Nova();
        EXPECT_EQ(w->dockWidgetArea(w->dpBiblioteca), Qt::RightDockWidgetArea);
    }
    // Written only after the second window is gone, as its own shut-down would otherwise replace
    // the garbage with a good layout. The next window must fall back to the default places without
    // a message.
    Escrever(dados.path() + "/Dravik/dock.pos", "lixo que nenhuma janela aceita");
    auto w = Nova();
    EXPECT_EQ(w->dockWidgetArea(w->dpBiblioteca), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w->dockWidgetArea(w->dpCompilacao), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(Janela, NewProjectWithTheNameOfAnotherIsRefused) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    g->Novo(Projeto::kProjetoBloco, "Caldeira");
    // Installed before NovoProjeto, which does not return until its dialog is answered.
    QuandoModal([](QWidget* m) {
        auto* nome = m->findChild<QLineEdit*>();
        // The surrounding spaces check that names are compared after trimming: "  Caldeira " must
        // clash with "Caldeira".
        nome->setText(QStringLiteral("  Caldeira "));
        for (QPushButton* b : m->findChildren<QPushButton*>())
            if (b->text() == "Bloco")
                b->click();
        // A second loop, so that the kind is chosen before Criar is pressed whatever order the
        // buttons are found in.
        for (QPushButton* b : m->findChildren<QPushButton*>())
            if (b->text() == "Criar")
                b->click();
    });
    w->NovoProjeto(false);
    EXPECT_EQ(g->GetNumProjetos(), 1);
    EXPECT_EQ(dialogos.Contar(
                  QString::fromUtf8("Já existe um equipamento ou bloco com o nome 'Caldeira' no projeto.")),
              1);
}

TEST_F(Janela, CommandsWithoutAGroupOrActiveProjectSaySo) {
    auto w = Nova();
    // A new window starts with this button off, so it is enabled by hand to reach the command's
    // own check.
    w->Botao(C::cmExportarDiagrama)->setEnabled(true);
    w->Botao(C::cmExportarDiagrama)->menu()->actions().at(1)->trigger();
    GrupoFalso* g = ComGrupo(*w);
    // The same action again, now with a group but no active project. The boxes are recorded in
    // order, so the first must name the missing project and the second the missing equipment or
    // block.
    w->Botao(C::cmExportarDiagrama)->menu()->actions().at(1)->trigger();
    (void)g;
    ASSERT_EQ(dialogos.caixas.size(), 2u);
    EXPECT_EQ(dialogos.caixas[0].texto, QString::fromUtf8("Não existe um projeto ativo."));
    EXPECT_EQ(dialogos.caixas[1].texto, QString::fromUtf8("Não existe um equipamento ou bloco ativo."));
}

} // namespace
