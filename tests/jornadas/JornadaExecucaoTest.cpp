// A debug session of the sample against its simulated controller, driven from the main window: the
// run controls follow what the controller answers, a step while the program runs leaves a program
// that runs again, and the project's options wait for the session's end.

#include <functional>

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "DialogosRoteiro.h"
#include "GestosDesenho.h"
#include "GrupoJanela.h"
#include "JornadaDebug.h"
#include "ModeloProjetos.h"
#include "Projeto.h"
#include "ProjetoExe.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBase.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using C = TMainForm;

const QString kRodando = QStringLiteral("Rodando...");
// A halted program reads "Parado" until the controller reports where it stopped.
const QStringList kParado{QStringLiteral("Parado"), QStringLiteral("Breakpoint")};

class Execucao : public jornada::Depuracao {
protected:
    // The sample in a debug session with its controller: built, downloaded and stopped at the
    // program's main loop.
    void IniciarDepuracao() {
        ASSERT_NO_FATAL_FAILURE(Depuracao::IniciarDepuracao());
        ASSERT_TRUE(Esperar([&] { return kParado.contains(Estado()); }))
            << "status \"" << Estado().toStdString() << '"';
    }
    // The session's commands the window offers, by their captions, in the bar's order.
    QString Controles() {
        QStringList ligados;
        for (C::Comando c : {C::cmConectar, C::cmIniciarDebug, C::cmRodar, C::cmPausar, C::cmPasso,
                             C::cmResetar, C::cmDesconectar})
            if (Ligado(c))
                ligados << janela()->Botao(c)->text();
        return ligados.join(u' ');
    }
};

const QString kControlesRodando = QStringLiteral("Pausar Passo Resetar Desconectar");
const QString kControlesParado = QStringLiteral("Rodar Passo Resetar Desconectar");

// Run, a step while the program runs, run again, through each door a user has: after every answer
// of the controller the status and the controls show its state, and a stopped program runs again.
TEST_F(Execucao, AStepWhileTheProgramRunsStopsItAndItRunsAgain) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    TMainForm& w = *janela();
    EXPECT_EQ(Controles().toStdString(), kControlesParado.toStdString()) << "stopped at the main loop";
    struct Linha {
        const char* ato;
        std::function<bool()> fazer;
        QStringList estados;
        QString controles;
    };
    auto botao = [this](const char* b) { return [this, b] { return Botao(QString::fromUtf8(b)); }; };
    auto menu = [this](const char* e) {
        return [this, e] { return Clicar({"Projeto", QString::fromUtf8(e)}); };
    };
    auto f5 = [&] {
        // The window back in front after the boxes of the set-up, the tree focused.
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        w.fProjetos->vtProjetos->setFocus();
        Tecla(Qt::Key_F5);
        return true;
    };
    const Linha linhas[] = {
        {"Rodar", botao("Rodar"), {kRodando}, kControlesRodando},
        {"Passo", botao("Passo"), kParado, kControlesParado},
        {"Rodar again", botao("Rodar"), {kRodando}, kControlesRodando},
        {"Projeto > Passo", menu("Passo"), kParado, kControlesParado},
        // A step given as soon as the run is accepted, before the controller was seen running.
        {"Rodar, Passo at once",
         [&] { return Botao(QStringLiteral("Rodar")) && Botao(QStringLiteral("Passo")); }, kParado,
         kControlesParado},
        {"F5", f5, {kRodando}, kControlesRodando},
        // Halted by the user, not at a breakpoint.
        {"Projeto > Pausar", menu("Pausar"), {QStringLiteral("Parado")}, kControlesParado},
        {"Projeto > Rodar", menu("Rodar"), {kRodando}, kControlesRodando},
        {"Desconectar", botao("Desconectar"), {QString()}, QStringLiteral("Conectar Iniciar debug")},
    };
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.ato);
        ASSERT_TRUE(l.fazer()) << "missing or disabled";
        EXPECT_TRUE(Esperar([&] { return l.estados.contains(Estado()) && Controles() == l.controles; }))
            << "status \"" << Estado().toStdString() << "\", not " << l.estados.join(u'|').toStdString();
        EXPECT_EQ(Controles().toStdString(), l.controles.toStdString());
        if (l.controles == kControlesParado) {
            // The halted program's Pausar is off: a click does nothing, the controller is not asked.
            const QString estado = Estado();
            Sim().controlador.LimparLog();
            EXPECT_FALSE(Botao(QStringLiteral("Pausar")));
            EXPECT_TRUE(Comandos().empty());
            EXPECT_EQ(Estado().toStdString(), estado.toStdString());
        }
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    }
    EXPECT_TRUE(Sair());
}

// While a project is debugged its options are refused at every door with the one box, and nothing
// changes.
TEST_F(Execucao, TheProjectsOptionsWaitForTheEndOfTheSession) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    TMainForm& w = *janela();
    const Projeto* depurado = w.GetGrupo()->GetProjetoAtivo();
    ASSERT_NE(depurado, nullptr);
    ASSERT_EQ(depurado->GetNome(), QStringLiteral("Climatizacao"));
    const QString recusa =
        QString::fromUtf8("Não é possível abrir as opções enquanto um equipamento estiver em modo de debug.");
    struct Porta {
        const char* nome;
        std::function<bool()> abrir;
    };
    const Porta portas[] = {
        {"tree",
         [&] {
             return jornada::MenuDoNo(w, QStringLiteral("Climatizacao (Vesna)"),
                                      QString::fromUtf8("Opções..."));
         }},
        {"ribbon", [&] { return Botao(QString::fromUtf8("Opções do projeto")); }},
        {"menu bar",
         [&] {
             return Clicar({"Projeto", QString::fromUtf8("Opções")});
         }},
    };
    for (const Porta& p : portas) {
        SCOPED_TRACE(p.nome);
        // Any other window (a second box, the options dialog) is unanswered and noted.
        ResponderBotao(QStringLiteral("OK"), recusa);
        ASSERT_TRUE(p.abrir()) << "missing or disabled";
        EXPECT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EsquecerRespostas();
        inesperados.clear();
        EXPECT_FALSE(depurado->GetModificado());
        EXPECT_TRUE(Ligado(C::cmDesconectar)) << "the session goes on";
    }
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }));
    EXPECT_TRUE(Sair()) << "quitting asked to save";
}

// What the session reads of the project it debugs stays: the project's removal, a change of its
// configuration, a cut in its diagram and a move of one of its blocks (the mouse, Ctrl+arrows) are
// refused in one box each, before any question, and the session goes on.
TEST_F(Execucao, TheDebuggedProjectStaysWhileTheSessionRuns) {
    ASSERT_NO_FATAL_FAILURE(IniciarDepuracao());
    TMainForm& w = *janela();
    GrupoJanela* g = w.GetGrupo();
    const int projetos = g->GetNumProjetos();
    auto* depurado = dynamic_cast<ProjetoExe*>(g->GetProjetoAtivo());
    ASSERT_TRUE(depurado);
    const std::vector<std::uint8_t> config = depurado->GetConfig();
    Diagrama* temperatura = depurado->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    ASSERT_TRUE(temperatura);
    const int blocos = temperatura->GetNumBlocos();
    ASSERT_GT(blocos, 0);
    const dgr::Grupo* movido = temperatura->GetBloco(0)->GetGrupo();
    const QRectF lugar = movido->Limites();
    // The diagram's window in front, its view with the focus.
    const auto vista = [&]() -> dgr::VistaDesenho* {
        if (!jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")))
            return nullptr;
        auto* j = dynamic_cast<TFormDiagramaBase*>(temperatura->GetEditor());
        return j ? j->Vista() : nullptr;
    };
    struct Porta {
        const char* nome;
        std::function<bool()> fazer;
        const char* recusa;
    };
    const Porta portas[] = {
        // The session reads the project's code too: its window is read-only, and a key says why.
        {"a key typed in a code window of the debugged project",
         [&] {
             Codigo* c = depurado->GetCodigoPorNome(QStringLiteral("Calculos"));
             if (!c || !jornada::AbrirNaArvore(w, QStringLiteral("Calculos")))
                 return false;
             auto* j = dynamic_cast<TFormCodigo*>(c->GetEditor());
             if (!j)
                 return false;
             const QStringList antes = c->GetLinhas();
             EXPECT_TRUE(j->seCodigo->isReadOnly());
             w.activateWindow();
             EXPECT_TRUE(Esperar([&] { return QApplication::activeWindow() == &w; }, 5000));
             j->TrazerParaFrente();
             j->seCodigo->setFocus();
             Digitar(QStringLiteral("x"));
             EXPECT_EQ(c->GetLinhas(), antes);
             EXPECT_FALSE(c->GetModificado());
             return true;
         },
         "Desconecte o equipamento antes de alterar."},
        {"tree: Remover",
         [&] {
             return jornada::MenuDoNo(w, QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Remover"));
         },
         "Desconecte o equipamento antes de remover."},
        // The controller runs the block order it was given, under the names it was given.
        {"Projeto > Ordem de execução",
         [&] {
             return Clicar({"Projeto", QString::fromUtf8("Ordem de execução")});
         },
         "Desconecte o equipamento antes de alterar a ordem."},
        // The tree's editor commits a new name as this does.
        {"tree: rename the debugged project",
         [&] {
             ModeloProjetos* modelo = w.fProjetos->Modelo();
             modelo->setData(modelo->NoProjeto(depurado), QStringLiteral("Clima3"), Qt::EditRole);
             return depurado->GetNome() == u"Climatizacao";
         },
         "Desconecte o equipamento antes de renomear."},
        {"tree: rename a diagram of the debugged project",
         [&] {
             const QModelIndex no = jornada::No(w.fProjetos->vtProjetos, QStringLiteral("Temperatura"));
             w.fProjetos->Modelo()->setData(no, QStringLiteral("Temp3"), Qt::EditRole);
             return no.isValid() && temperatura->GetNome() == u"Temperatura";
         },
         "Desconecte o equipamento antes de renomear."},
        {"tree: Configuração > Editar",
         [&] { return jornada::MenuDoNo(w, QString::fromUtf8("Configuração"), QStringLiteral("Editar")); },
         "Desconecte o equipamento antes de alterar."},
        {"Ctrl+A, then the ribbon's Recortar in the debugged diagram",
         [&] {
             dgr::VistaDesenho* v = vista();
             if (!v)
                 return false;
             QTest::keyClick(v, Qt::Key_A, Qt::ControlModifier);
             return Botao(QStringLiteral("Recortar"));
         },
         "Desconecte o equipamento antes de alterar."},
        {"a block of the debugged diagram dragged with the mouse",
         [&] {
             dgr::VistaDesenho* v = vista();
             if (v)
                 jornada::ArrastarDe(*v, lugar.center());
             return v != nullptr;
         },
         "Desconecte o equipamento antes de alterar."},
        {"a block of the debugged diagram clicked, then Ctrl+Right",
         [&] {
             dgr::VistaDesenho* v = vista();
             if (!v)
                 return false;
             // The main window active again (the tree's double click and the last box had it).
             w.activateWindow();
             EXPECT_TRUE(Esperar([&] { return QApplication::activeWindow() == &w; }, 5000));
             jornada::ClicarEm(*v, lugar);
             EXPECT_EQ(temperatura->GetDesenho()->NumSelecionados(), 1);
             v->setFocus();
             Tecla(Qt::Key_Right, Qt::ControlModifier);
             return true;
         },
         "Desconecte o equipamento antes de alterar."},
    };
    for (const Porta& p : portas) {
        SCOPED_TRACE(p.nome);
        // Any other window (a question, a dialog) is unanswered and noted.
        ResponderBotao(QStringLiteral("OK"), QString::fromUtf8(p.recusa));
        ASSERT_TRUE(p.fazer()) << "missing or disabled";
        EXPECT_TRUE(Respondido());
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
        EsquecerRespostas();
        inesperados.clear();
        EXPECT_EQ(g->GetNumProjetos(), projetos);
        EXPECT_EQ(depurado->GetConfig(), config);
        EXPECT_EQ(temperatura->GetNumBlocos(), blocos);
        EXPECT_EQ(movido->Limites(), lugar);
        EXPECT_TRUE(Ligado(C::cmDesconectar)) << "the session goes on";
    }
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }));
    EXPECT_TRUE(Sair()) << "quitting asked to save";
}

// Each edit of the debugged diagram's view with the mouse and the keys (a drag, a stretch, a line
// from a link point, a tool left armed, an in-place text, the clipboard keys, a key move, Delete)
// while the session runs: one box with the gate's reason, the drawing as the controller runs it;
// once disconnected each edits the drawing.
TEST_F(Execucao, EachEditOfTheDebuggedDiagramsViewIsOneBoxWhileTheSessionRuns) {
    const std::uint16_t porta = Sim().porta;
    TMainForm& w = IniciarNaAmostra();
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
    Diagrama* temperatura =
        w.GetGrupo()->GetProjetoAtivo()->GetDiagramaPorNome(QStringLiteral("Temperatura"));
    auto* j = dynamic_cast<TFormDiagramaBase*>(temperatura ? temperatura->GetEditor() : nullptr);
    ASSERT_TRUE(j);
    const jornada::GestosDesenho gestos(w, *j);
    // A text for the rows that edit one.
    gestos.ColocarTexto(temperatura->GetDesenho()->LimitesTotais().bottomLeft() + QPointF(16, 64));
    ASSERT_NO_FATAL_FAILURE(ConfigurarGateway(porta));
    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000)) << Estado().toStdString();
    ASSERT_TRUE(Esperar([&] { return kParado.contains(Estado()); })) << Estado().toStdString();
    {
        DialogosRoteiro caixas;
        gestos.Recusados(caixas, QStringLiteral("Desconecte o equipamento antes de alterar."));
        EXPECT_TRUE(Ligado(C::cmDesconectar)) << "the session goes on";
    }
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }));
    {
        DialogosRoteiro caixas;
        gestos.Feitos(caixas);
    }
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(u'\n').toStdString();
    ResponderBotao(QString::fromUtf8("Não"), QStringLiteral("Deseja salvar"));
    ResponderBotao(QString::fromUtf8("Não salvar"), QStringLiteral("Salvar?"));
    EXPECT_TRUE(Sair());
    EsquecerRespostas();
}

} // namespace
