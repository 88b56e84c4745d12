/*
 * Checks the main window against a fake group whose state the tests set by hand: which commands
 * are enabled, which bars and panels show, when a group may close, and which calls reach the
 * group. Each test builds its windows after the fixture has set a temporary program folder and
 * data folder, then hands the group over and keeps a plain pointer to it. Session and build state
 * live in the group, and the window's buttons are compared with that state. Modal dialogs block
 * the call that opens them, so their answers are registered beforehand. The last tests cover the
 * manuals menu, the saved dock layout and refused commands.
 */
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <QUrl>

#include <gtest/gtest.h>

#include "ApoioShell.h"
#include "Caminhos.h"
#include "DialogosRoteiro.h"
#include "DownloadGrupo.h"
#include "EditoresDiagrama.h"
#include "GrupoProjetos.h"
#include "ServicoJanelas.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

// Makes the parent folder first by cutting the path at its last slash: "/a/Manuais/sub/Ref.pdf"
// gives "/a/Manuais/sub". An existing file is emptied before writing, and the file is closed on
// return, so a window built next reads the full content. It returns void because ASSERT_TRUE
// leaves the function with a plain return.
void Escrever(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(caminho.section(u'/', 0, -2));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(dados);
}

// A program folder and a local data folder of their own for every window.
struct Janela : ::testing::Test {
    // Runs before the test body, so a window made with Nova() starts on these folders.
    // LOCALAPPDATA gets a folder apart from the program's, which lets the layout test look at the
    // written file on its own.
    Janela() {
        DefinirPastaPrograma(programa.path());
        QDir().mkpath(programa.path() + "/Interfaces");
        qputenv("LOCALAPPDATA", dados.path().toUtf8());
    }
    ~Janela() override { DefinirPastaPrograma(QString()); }
    std::unique_ptr<TMainForm> Nova() { return std::make_unique<TMainForm>(); }
    // The window owns the group after this call. The returned pointer is for changing the fake
    // afterwards and is valid as long as the window keeps that group.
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
    // The strings in the tests have fourteen places in this order, so "11010000000000" means
    // Salvar, ImprimirTudo and ExportarDiagrama are on and the rest are off. Reordering this list
    // changes the meaning of each expected string.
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
    // These commands need no active project; the group has two projects here, but neither has been
    // made the active one.
    for (C::Comando c : {C::cmNovo, C::cmCarregar, C::cmArrastar, C::cmSelecionarTudo, C::cmCopiar,
                         C::cmRecortar, C::cmColar})
        EXPECT_TRUE(w->Botao(c)->isEnabled()) << c;
    EXPECT_FALSE(w->Botao(C::cmNovoCodigo)->isEnabled());
    struct Passo {
        std::function<void()> acao;
        const char* esperado; // Salvar..Compilar(5) Conectar IniciarDebug NovoDiagrama Ordem Desconectar
                              // Rodar Pausar Passo Resetar
    };
    // The steps build on each other: each action changes the state the previous one left, so
    // moving or removing a row affects those after it.
    const Passo passos[] = {
        // A group with no active project: it can be saved, printed and exported (which say so).
        {[] {}, "11010000000000"},
        {[&] { w->AtualizarBotoesProjeto(); }, "11010000000000"},
        {[&] {
             // The active project is set in the group first; the call that follows makes the
             // window read it again.
             g->ativo = exe;
             w->AtualizarBotoesProjeto();
         },
         "11111111100000"},
        // The build state changes no enabling: the compile button turns into cancel.
        {[&] { w->SetCompilando(true); }, "11111111100000"},
        {[&] { w->SetCompilando(false); }, "11111111100000"},
        // The session as the group's state holds it; the window follows.
        {[&] {
             // Connecting switches Conectar and IniciarDebug off and Desconectar, Rodar, Passo and
             // Resetar on. When the program runs, Rodar and Pausar swap places and nothing else
             // changes.
             g->GetEstado().SetDepurado(exe);
             w->SetEstadoConectado();
         },
         "11111001111011"},
        {[&] { g->GetEstado().SetRodando(true); }, "11111001110111"},
        {[&] { g->GetEstado().SetRodando(false); }, "11111001111011"},
        {[&] {
             // The state is cleared before the window is told, since the window takes the enabling
             // from it. The string returns to the one from before the session.
             g->GetEstado().SetDepurado(nullptr);
             w->SetEstadoDesconectado();
         },
         "11111111100000"},
        {[&] {
             // A block project can be compiled but not connected or debugged, and NovoDiagrama and
             // OrdemExecucao go off with it.
             g->ativo = bloco;
             w->AtualizarBotoesProjeto();
         },
         "11111000000000"},
        // Without a group nothing that needs one is enabled.
        {[&] { w->FecharGrupo(); }, "00000000000000"},
    };
    int i = 0;
    for (const Passo& p : passos) {
        p.acao();
        // The table has no names, so the step number is what tells which row failed.
        EXPECT_EQ(Estado(*w), QString::fromLatin1(p.esperado)) << "step " << i;
        ++i;
    }
}

TEST_F(Janela, DebugStatesHideItemBarsAndMarkTheActiveProject) {
    auto w = Nova();
    // The window is shown because isVisible() on a bar would be false in a hidden window whatever
    // the bar's own state.
    w->show();
    GrupoFalso* g = ComGrupo(*w);
    struct Debug : GrupoFalso {};
    ProjetoFalso* exe = g->Novo(Projeto::kProjetoExe, "E");
    g->ativo = exe;
    w->MostrarBarraItens(exe);
    EXPECT_TRUE(w->BarraItensExe()->isVisible());
    EXPECT_FALSE(w->BarraItensBloco()->isVisible());
    EXPECT_EQ(w->toolBarArea(w->BarraItensExe()), Qt::RightToolBarArea);
    // The window is told directly here, without a debugged project in the group's state; the call
    // alone hides the item bar and disables the content of the library panel.
    w->SetEstadoConectado();
    EXPECT_FALSE(w->BarraItensExe()->isVisible());
    EXPECT_FALSE(w->dpBiblioteca->widget()->isEnabled());
    // The bar comes back without another call to MostrarBarraItens.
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
    ProjetoFalso* outro = g->Novo(7, "X");
    // Adding projects to the group shows no bar by itself; it takes the call below.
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
    // A button without a text is listed by its tooltip, so the joined string gives the whole bar
    // in order.
    for (QAction* a : w->BarraItensBloco()->actions())
        itens << (a->text().isEmpty() ? a->toolTip() : a->text());
    EXPECT_EQ(itens.join(u','),
              QString::fromUtf8("Bloco,Texto,Link,Círculo,Triângulo,Imagem,Linha,Arco,Curva"));
    // Positions in the bar are not the item codes: the button at index 8, "Curva", selects item
    // 12, and index 3 of the other bar selects item 5.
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
        // What the fake group's save reports back; false plays a save that failed.
        bool salvarResponde;
        bool fecha;
        int salvamentos;
    };
    // Each case gives the unsaved flag, the button pressed, the save result, whether closing is
    // allowed and the number of saves. A failed save counts as one attempt and still refuses the
    // closing, while discarding allows it with no save at all.
    const Caso casos[] = {
        {"nothing unsaved", false, "", true, true, 0},
        {"save", true, "Salvar", true, true, 1},
        {"save fails: the group stays", true, "Salvar", false, false, 1},
        {"discard", true, QString::fromUtf8("Não salvar"), true, true, 0},
        {"cancel", true, "Cancelar", true, false, 0},
    };
    for (const Caso& c : casos) {
        auto w = Nova();
        GrupoFalso* g = ComGrupo(*w);
        g->modificado = c.modificado;
        g->salvarResponde = c.salvarResponde;
        bool perguntou = false;
        // The handler is registered just for cases that expect a question, and before
        // PodeFecharGrupo, which does not return until its dialog is closed.
        if (!c.botao.isEmpty())
            QuandoModal([&](QWidget* m) {
                // Recorded separately, because the right return value would not prove that the
                // user was asked.
                perguntou = true;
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
    // One diagram and one code document. The change below is made on the document alone; the
    // group's own flag is not touched.
    ProjetoFalso* exe = g->Novo(Projeto::kProjetoExe, "E", 1, 1);
    EXPECT_TRUE(w->PodeFecharGrupo()); // unchanged code documents raise no question
    exe->GetCodigo(0)->SetModificado(true);
    // Has to come before the check, which opens the dialog and waits for this click.
    ClicarNoModal("Cancelar");
    EXPECT_FALSE(w->PodeFecharGrupo());
}

TEST_F(Janela, ARunningBuildKeepsTheGroupOpen) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    // Set in the group's state without telling the window, whose GetCompilando must still report
    // it.
    g->GetEstado().IniciarCompilacaoTodos();
    EXPECT_TRUE(w->GetCompilando());
    // The refusal comes as an error box to acknowledge, not as a question about unsaved work, so
    // no modal answer is registered.
    EXPECT_FALSE(w->PodeFecharGrupo());
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Erro);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kAguardeCompilacao));
    g->GetEstado().TerminarCompilacao();
    EXPECT_FALSE(w->GetCompilando());
    EXPECT_TRUE(w->PodeFecharGrupo());
}

TEST_F(Janela, EnteringTheBuildStateEmptiesRowsAndMessagesTogether) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    g->mensagens.AddMensagem(tmErro, QStringLiteral("antiga"));
    ASSERT_EQ(g->mensagens.Quantidade(), 1);
    // Entering the build state drops the messages of the previous build, so "antiga" must be gone
    // before the new heading is added.
    w->SetCompilando(true);
    EXPECT_EQ(g->mensagens.Quantidade(), 0);
    g->mensagens.AddMensagem(tmTitulo, QStringLiteral("nova"));
    // The next step of a chain changes the group's state, not the build notice: nothing cleared.
    g->GetEstado().IniciarCompilacaoTodos();
    EXPECT_EQ(g->mensagens.Quantidade(), 1);
    // The window is never shown in this test, so isVisible() would be false; isVisibleTo() tells
    // whether the panel would appear along with the window.
    EXPECT_TRUE(w->dpCompilacao->isVisibleTo(w.get()));
}

// The run buttons reach the group's commands with the active project; the compile button cancels
// while compiling.
TEST_F(Janela, TheDebugButtonsDriveTheGroup) {
    // Overrides the commands to write each call down as text instead of running it. The flag is
    // printed as a number, so compiling one project reads "Compilar Caldeira 0"; a null project
    // would read "-".
    struct Gravado : GrupoFalso {
        QStringList chamadas;
        QString Nome(Projeto* p) const { return p ? p->GetNome() : QStringLiteral("-"); }
        void Compilar(Projeto* p, bool todos) override {
            chamadas << QStringLiteral("Compilar %1 %2").arg(Nome(p)).arg(todos);
        }
        void Cancelar() override { chamadas << QStringLiteral("Cancelar"); }
        void Conectar(Projeto* p) override { chamadas << "Conectar " + Nome(p); }
        void IniciarDebug(Projeto* p) override { chamadas << "IniciarDebug " + Nome(p); }
        void Rodar() override { chamadas << QStringLiteral("Rodar"); }
        void Pausar() override { chamadas << QStringLiteral("Pausar"); }
        void Passo() override { chamadas << QStringLiteral("Passo"); }
        void Resetar() override { chamadas << QStringLiteral("Resetar"); }
        void Parar() override { chamadas << QStringLiteral("Parar"); }
    };
    auto w = Nova();
    auto g = std::make_unique<Gravado>();
    Gravado* gp = g.get();
    gp->ativo = gp->Novo(Projeto::kProjetoExe, "Caldeira");
    w->SetGrupo(std::move(g));
    // Each in the session state it runs in, as the group's state holds it.
    enum Sessao { Nenhuma, Parada, Rodando };
    struct Caso {
        C::Comando comando;
        Sessao sessao;
        const char* chamada;
    };
    const Caso casos[] = {
        {C::cmCompilar, Nenhuma, "Compilar Caldeira 0"},
        {C::cmConectar, Nenhuma, "Conectar Caldeira"},
        {C::cmIniciarDebug, Nenhuma, "IniciarDebug Caldeira"},
        {C::cmRodar, Parada, "Rodar"},
        {C::cmPausar, Rodando, "Pausar"},
        {C::cmPasso, Parada, "Passo"},
        {C::cmResetar, Rodando, "Resetar"},
        {C::cmDesconectar, Parada, "Parar"},
    };
    for (const Caso& c : casos) {
        gp->chamadas.clear();
        // The session is set before the button is looked at, as a disabled one would not trigger.
        // Nenhuma clears the debugged project, Parada sets it as stopped and Rodando sets it as
        // running.
        gp->GetEstado().SetDepurado(c.sessao == Nenhuma ? nullptr : gp->ativo, c.sessao == Rodando);
        ASSERT_TRUE(w->Botao(c.comando)->isEnabled()) << c.comando;
        w->Botao(c.comando)->trigger();
        // The whole list is compared, so a button that calls two commands, or one command twice,
        // fails as well.
        EXPECT_EQ(gp->chamadas, QStringList{QString::fromLatin1(c.chamada)}) << c.comando;
    }
    gp->GetEstado().SetDepurado(nullptr);
    gp->chamadas.clear();
    // With a build in the group's state the same button must send Cancelar in place of Compilar.
    gp->GetEstado().IniciarCompilacao({gp->ativo});
    w->Botao(C::cmCompilar)->trigger();
    EXPECT_EQ(gp->chamadas, QStringList{"Cancelar"});
    gp->GetEstado().TerminarCompilacao();
}

// What the group asks of the main window arrives through the window service.
TEST_F(Janela, TheGroupReachesTheWindowThroughTheService) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    g->ativo = g->Novo(Projeto::kProjetoExe, "E");
    w->AtualizarBotoesProjeto();
    // The tests hand no window to the service; each call made on it below is checked on w.
    ServicoJanelas& s = Janelas();
    g->GetEstado().SetDepurado(g->ativo);
    s.SetEstadoConectado();
    EXPECT_FALSE(w->Botao(C::cmConectar)->isEnabled());
    EXPECT_TRUE(w->Botao(C::cmDesconectar)->isEnabled());
    // A connection finds the program running.
    g->GetEstado().SetRodando(true);
    // The first argument is for Rodar and the second for Pausar, matching the running state set
    // just before.
    s.SetBotoesExecucao(false, true);
    EXPECT_FALSE(w->Botao(C::cmRodar)->isEnabled());
    EXPECT_TRUE(w->Botao(C::cmPausar)->isEnabled());
    s.SetStatus(QStringLiteral("Conectado a E | FW: 3.14"), QStringLiteral("Parado"));
    s.SetStatusCiclos(QStringLiteral("12 ciclos/s"));
    EXPECT_EQ(w->lbStatus1->text(), "Conectado a E | FW: 3.14");
    EXPECT_EQ(w->lbStatus2->text(), "Parado");
    EXPECT_EQ(w->lbStatus3->text(), "12 ciclos/s");
    s.MostrarProgressoDownload(true);
    s.SetProgressoDownload(40);
    s.SetTextoDownload(QStringLiteral("Apagando memória"));
    // Checked with isHidden(), the widget's own flag, because the window itself is not shown here.
    EXPECT_FALSE(w->progDownload->isHidden());
    EXPECT_EQ(w->progDownload->value(), 40);
    EXPECT_EQ(w->lbDownload->text(), QString::fromUtf8("Apagando memória"));
    s.MostrarProgressoDownload(false);
    EXPECT_TRUE(w->progDownload->isHidden());
    s.SetCompilando(true);
    EXPECT_TRUE(w->dpCompilacao->isVisibleTo(w.get()));
    s.SetCompilando(false);
    GrupoProjetos baixar(QString(), false);
    DownloadGrupo sequencia(&baixar, nullptr);
    SequenciaDownload* mostrado = nullptr;
    // Takes the place of the real status display and keeps the address, so the check proves that
    // the very same sequence object arrives and not a copy.
    w->mostrarStatusDownload = [&](SequenciaDownload& seq) { mostrado = &seq; };
    s.MostrarStatusDownload(sequencia);
    EXPECT_EQ(mostrado, &sequencia);
    g->GetEstado().SetDepurado(nullptr);
    s.SetEstadoDesconectado();
    EXPECT_TRUE(w->Botao(C::cmConectar)->isEnabled());
    EXPECT_FALSE(w->Botao(C::cmRodar)->isEnabled());
}

// The active project's equipment diagram windows follow the session; a window opened while
// connected asks the group for its live values.
TEST_F(Janela, DiagramWindowsFollowTheDebugStates) {
    // Records the diagrams for which live values are asked, in order.
    struct Gravado : GrupoFalso {
        std::vector<Diagrama*> leituras;
        void CriarLeituraDiagrama(Diagrama* d) override { leituras.push_back(d); }
    };
    auto w = Nova();
    auto g = std::make_unique<Gravado>();
    Gravado* gp = g.get();
    gp->ativo = gp->Novo(Projeto::kProjetoExe, "E", 2);
    w->SetGrupo(std::move(g));
    // Installs the real editor factory, so opening a diagram creates a TFormDiagramaExe that the
    // casts below can find.
    w->criarEditor = CriarEditorDiagrama;
    Diagrama* d0 = gp->ativo->GetDiagrama(0);
    Diagrama* d1 = gp->ativo->GetDiagrama(1);
    // Opened before the session starts, so it must not ask for live values; it is the window that
    // has to follow later.
    w->AbrirComponente(d0);
    auto* j0 = dynamic_cast<TFormDiagramaExe*>(d0->GetEditor());
    ASSERT_NE(j0, nullptr);
    EXPECT_TRUE(gp->leituras.empty());
    gp->GetEstado().SetDepurado(gp->ativo);
    w->SetEstadoConectado();
    // A window already open switches to debug mode when the session starts.
    EXPECT_TRUE(j0->GetModoDebug());
    w->AbrirComponente(d1);
    // The list holds d1 alone: connecting made no request for d0 through this call, and opening d1
    // made exactly one.
    EXPECT_EQ(gp->leituras, std::vector<Diagrama*>{d1});
    gp->GetEstado().SetDepurado(nullptr);
    w->SetEstadoDesconectado();
    EXPECT_FALSE(j0->GetModoDebug());
    // The window opened during the session must leave debug mode too, like the one opened before
    // it.
    EXPECT_FALSE(dynamic_cast<TFormDiagramaExe*>(d1->GetEditor())->GetModoDebug());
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
    // In the good file the element "outro" is skipped, "-" becomes a separator and an item without
    // a name still gives an entry with empty text. XML that breaks off or has another root gives
    // an empty menu, not the part read so far.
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
        // Written before the window is made, so a new window is needed for each file.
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
    // The link's name lies inside the folder but its target lies outside, so a check of the name
    // alone would let it through.
    QFile::link(programa.path() + "/segredo.sh", programa.path() + "/Manuais/atalho.pdf");
    std::vector<QUrl> abertos;
    // The hook is static and shared by all windows, so the former one is kept and put back before
    // the checks, where a failed ASSERT could leave the test early.
    auto anterior = TMainForm::abrirUrl;
    TMainForm::abrirUrl = [&](const QUrl& u) {
        abertos.push_back(u);
        return true;
    };
    auto w = Nova();
    // Goes up with either kind of slash, gives an absolute path, follows the link, names a missing
    // file and gives no name. Each of the six must bring one message and open nothing.
    const QString fora[] = {"../segredo.sh", "..\\segredo.sh", "/etc/passwd", "atalho.pdf", "Falta.pdf", ""};
    for (const QString& f : fora)
        w->AbrirManual(f);
    w->AbrirManual(QStringLiteral("guia.PDF")); // letter case as the folder has it
    TMainForm::abrirUrl = anterior;
    EXPECT_EQ(dialogos.Contar(QString::fromUtf8("Manual não encontrado.")), 6);
    ASSERT_EQ(abertos.size(), 1u);
    // The request was "guia.PDF", but the opened file has the spelling found on disk, compared as
    // a canonical path.
    EXPECT_EQ(abertos[0].toLocalFile(), QFileInfo(programa.path() + "/Manuais/Guia.pdf").canonicalFilePath());
}

TEST_F(Janela, DockLayoutRoundTripAndACorruptFile) {
    {
        auto w = Nova();
        w->resize(1000, 800);
        w->removeDockWidget(w->dpBiblioteca);
        // The right side differs from the default left one, so finding the panel there later
        // proves that the saved layout was read.
        w->addDockWidget(Qt::RightDockWidgetArea, w->dpBiblioteca);
        // Qt hides a dock widget when it is removed from the window, so it has to be shown again
        // after being added.
        w->dpBiblioteca->show();
    } // shut-down writes the layout, making its folder
    ASSERT_TRUE(QFile::exists(dados.path() + "/Dravik/dock.pos"));
    {
        auto w = Nova();
        EXPECT_EQ(w->dockWidgetArea(w->dpBiblioteca), Qt::RightDockWidgetArea);
    }
    // Written after the second window is gone, because its shut-down writes the same file and
    // would replace the bad content.
    Escrever(dados.path() + "/Dravik/dock.pos", "lixo que nenhuma janela aceita");
    auto w = Nova();
    // A layout that cannot be restored leaves the default places, and the user is not told.
    EXPECT_EQ(w->dockWidgetArea(w->dpBiblioteca), Qt::LeftDockWidgetArea);
    EXPECT_EQ(w->dockWidgetArea(w->dpCompilacao), Qt::BottomDockWidgetArea);
    EXPECT_TRUE(dialogos.caixas.empty());
}

TEST_F(Janela, NewProjectWithTheNameOfAnotherIsRefused) {
    auto w = Nova();
    GrupoFalso* g = ComGrupo(*w);
    g->Novo(Projeto::kProjetoBloco, "Caldeira");
    // The dialog refuses the name and stays open; the user cancels.
    bool aberto = false;
    // The name is a duplicate once its spaces are trimmed. Visibility is read between "Criar" and
    // "Cancelar": after the refusal, but before the dialog is closed by hand.
    QuandoModal([&aberto](QWidget* m) {
        auto* nome = m->findChild<QLineEdit*>();
        nome->setText(QStringLiteral("  Caldeira "));
        const auto clicar = [m](const char* texto) {
            for (QPushButton* b : m->findChildren<QPushButton*>())
                if (b->text() == texto)
                    b->click();
        };
        clicar("Bloco");
        clicar("Criar");
        aberto = m->isVisible();
        clicar("Cancelar");
    });
    // Returns after the scripted "Cancelar" has closed the dialog, so the handler above has
    // already run when the checks begin.
    w->NovoProjeto(false);
    EXPECT_TRUE(aberto);
    EXPECT_EQ(g->GetNumProjetos(), 1);
    EXPECT_EQ(dialogos.Contar(
                  QString::fromUtf8("Já existe um equipamento ou bloco com o nome 'Caldeira' no projeto.")),
              1);
}

// Without a group the exports are disabled; with a group and no active project they say so.
TEST_F(Janela, CommandsWithoutAGroupOrActiveProjectSaySo) {
    auto w = Nova();
    QAction* png = w->Botao(C::cmExportarDiagrama)->menu()->actions().at(1);
    EXPECT_FALSE(png->isEnabled());
    // A disabled QAction ignores trigger(), so the command is not reached and no box appears.
    png->trigger();
    EXPECT_TRUE(dialogos.caixas.empty());
    ComGrupo(*w);
    // Handing over a group enables the same action object, though no project is active; triggering
    // it now reaches the command, which answers with a single message.
    ASSERT_TRUE(png->isEnabled());
    png->trigger();
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, QString::fromUtf8("Não existe um equipamento ou bloco ativo."));
}

} // namespace
