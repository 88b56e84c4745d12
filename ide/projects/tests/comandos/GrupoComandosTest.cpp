// The group's commands: build chains with failures and cancels, the download chain, and connect,
// debug start and run control through the real controller link against the simulated controller.

#include "ApoioComandos.h"
#include "ListaMensagens.h"
#include "Textos.h"

#include <gmock/gmock.h>

using namespace teste;
using testing::ElementsAre;

namespace {

using GrupoComandos = ComComandos;

const char* const kCompilacaoCancelada = "Compilação dos outros projetos cancelada";
const char* const kLimpezaCancelada = "Limpeza dos outros projetos cancelada";
const char* const kInstalacaoCancelada = "Instalação dos outros projetos cancelada";

QString U(const char* s) {
    return QString::fromUtf8(s);
}

enum class Op { Compilar, Limpar, Instalar };

void Iniciar(GrupoProjetos& g, Op op, Projeto* p, bool cadeia) {
    switch (op) {
    case Op::Compilar:
        g.Compilar(p, cadeia);
        break;
    case Op::Limpar:
        g.Limpar(p, cadeia);
        break;
    case Op::Instalar:
        g.Instalar(p, cadeia);
        break;
    }
}

// A, B, C in a chain: the first failure stops it with its own messages; a cancel given while a
// project runs stops before the next one with the operation's notice.
TEST_F(GrupoComandos, ChainsStopAtTheFirstFailureOrACancel) {
    struct Caso {
        Op op;
        int falha;    // index of the failing project, -1 none
        bool cancela; // cancel while A runs
        QStringList passos;
        const char* aviso; // the last message, or null
    };
    const Caso casos[] = {
        {Op::Compilar, -1, false, {"compila A", "compila B", "compila C"}, nullptr},
        {Op::Compilar, 1, false, {"compila A", "compila B"}, "erro em B"},
        {Op::Limpar, 1, false, {"limpa A", "limpa B"}, "erro em B"},
        {Op::Instalar, 1, false, {"instala A", "instala B"}, "erro em B"},
        {Op::Compilar, -1, true, {"compila A"}, kCompilacaoCancelada},
        {Op::Limpar, -1, true, {"limpa A"}, kLimpezaCancelada},
        {Op::Instalar, -1, true, {"instala A"}, kInstalacaoCancelada},
    };
    BlocoRoteiro* p[] = {Bloco("A"), Bloco("B"), Bloco("C")};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.passos.join(u',').toStdString() + (c.cancela ? " cancel" : ""));
        registro.passos.clear();
        janelas.compilando.clear();
        grupo.GetMensagens()->Limpar();
        for (int i = 0; i < 3; ++i)
            p[i]->ok = i != c.falha;
        Iniciar(grupo, c.op, p[0], true);
        if (c.cancela)
            grupo.Cancelar();
        ASSERT_TRUE(Aguardar());
        EXPECT_EQ(registro.Get(), c.passos);
        // One build state for the whole chain, left at its end.
        EXPECT_EQ(janelas.compilando.front(), true);
        EXPECT_EQ(janelas.compilando.back(), false);
        EXPECT_FALSE(grupo.GetCompilando());
        const QStringList t = Textos();
        if (c.aviso)
            EXPECT_EQ(t.value(t.size() - 1), U(c.aviso)) << t.join(u'|').toStdString();
        else
            EXPECT_TRUE(t.isEmpty()) << t.join(u'|').toStdString();
        if (c.cancela) {
            // The notice is an error at the top level, and the flag was used up.
            EXPECT_EQ(Mensagens(*grupo.GetMensagens()).back().tipo, tmErro);
            registro.passos.clear();
            Iniciar(grupo, c.op, p[0], true);
            ASSERT_TRUE(Aguardar());
            EXPECT_EQ(registro.Get().size(), 3);
        }
    }
}

// The compile button pressed during a single compile: the compile ends, then the notice.
// A cancel pressed during a single clean is not reported; the next command starts afresh.
TEST_F(GrupoComandos, CancelDuringASingleStep) {
    BlocoRoteiro* a = Bloco("A");
    Bloco("B");
    grupo.Compilar(a, false);
    grupo.Cancelar();
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("compila A"));
    EXPECT_THAT(Textos(), ElementsAre(U(kCompilacaoCancelada)));

    grupo.GetMensagens()->Limpar();
    grupo.Limpar(a, false);
    grupo.Cancelar();
    ASSERT_TRUE(Aguardar());
    EXPECT_TRUE(Textos().isEmpty());
    grupo.Compilar(nullptr, true); // no active project: the first one
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("compila A", "limpa A", "compila A", "compila B"));
    EXPECT_TRUE(Textos().isEmpty());
}

// One build thread at a time: a second command while one runs is refused.
TEST_F(GrupoComandos, ASecondBuildWhileOneRunsIsRefused) {
    BlocoRoteiro* a = Bloco("A");
    ExeRoteiro* e = Exe("E");
    grupo.Compilar(a, false);
    grupo.Limpar(a, false);
    grupo.Download(e, false);
    grupo.Conectar(e);
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("compila A"));
    EXPECT_TRUE(janelas.downloads.empty());
    EXPECT_EQ(grupo.GetDebug(), nullptr);
}

TEST_F(GrupoComandos, InstallIsForBlockProjectsOnly) {
    ExeRoteiro* e = Exe("E");
    BlocoRoteiro* b = Bloco("B");
    grupo.Instalar(e, false);
    ASSERT_TRUE(Aguardar());
    EXPECT_TRUE(registro.Get().isEmpty());
    EXPECT_TRUE(janelas.compilando.empty());
    // An install chain reaching an equipment project ends there.
    BlocoRoteiro* c = Bloco("C");
    grupo.MoverProjeto(0, 1); // B, E, C
    grupo.Instalar(b, true);
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("instala B"));
    EXPECT_EQ(janelas.compilando.back(), false);
    (void)c;
}

// "Download Todos" over a block project and two equipment projects compiles only the equipment
// projects and hands both to the download dialog; a failure drops the pending download.
TEST_F(GrupoComandos, DownloadChainCompilesEquipmentProjectsOnly) {
    Bloco("B");
    ExeRoteiro* e1 = Exe("E1");
    Bloco("C");
    ExeRoteiro* e2 = Exe("E2");
    grupo.Download(grupo.GetProjeto(0), true);
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("compila E1", "compila E2"));
    ASSERT_EQ(janelas.downloads.size(), 1u);
    EXPECT_THAT(janelas.downloads[0], ElementsAre("E1", "E2"));
    EXPECT_EQ(janelas.compilando.back(), false);

    registro.passos.clear();
    e2->ok = false;
    grupo.Download(grupo.GetProjeto(0), true);
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("compila E1", "compila E2"));
    EXPECT_EQ(janelas.downloads.size(), 1u);

    // A single download after that starts with an empty download group.
    e2->ok = true;
    grupo.Download(e2, false);
    ASSERT_TRUE(Aguardar());
    ASSERT_EQ(janelas.downloads.size(), 2u);
    EXPECT_THAT(janelas.downloads[1], ElementsAre("E2"));

    // A chain from the last block project finds no equipment project: nothing starts.
    registro.passos.clear();
    grupo.Download(e2, true);
    ASSERT_TRUE(Aguardar());
    EXPECT_THAT(registro.Get(), ElementsAre("compila E2"));
    (void)e1;
}

TEST_F(GrupoComandos, TheDownloadCheckNamesWhatIsMissing) {
    ExeRoteiro* e = Exe("Caldeira");
    struct Caso {
        const char* interface;
        bool endereco;
        bool ok;
        const char* caixa;
    };
    const Caso casos[] = {
        {"", true, false, "o projeto Caldeira não tem uma interface definida."},
        {"Transporte", false, false, "O projeto Caldeira não tem um endereço definido."},
        {"", false, false, "o projeto Caldeira não tem uma interface definida."},
        {"Transporte", true, true, nullptr},
    };
    for (const Caso& c : casos) {
        dialogos.caixas.clear();
        e->SetInterface(*e->Licenciar(Ato::Opcoes), U(c.interface), e->GetEndereco(), c.endereco);
        EXPECT_EQ(grupo.VerificarInterface(e), c.ok) << c.interface << c.endereco;
        if (c.caixa)
            EXPECT_THAT(dialogos.caixas, ElementsAre(DialogosRoteiro::Caixa{TipoDialogo::Erro, U(c.caixa)}));
        else
            EXPECT_TRUE(dialogos.caixas.empty());
    }
    EXPECT_FALSE(grupo.VerificarInterface(Bloco("B")));
}

// Debug start: compile, download for debug, stop at the main loop; then run control with its
// texts and states, and disconnect leaving the program running.
TEST_F(GrupoComandos, DebugStartRunControlAndDisconnect) {
    Controlador();
    ExeRoteiro* e = Exe("Caldeira");
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_TRUE(EsperarAte([&] { return janelas.estados.contains("conectado"); }));
    ASSERT_NE(grupo.GetDebug(), nullptr);
    // The group's state: debugging that project.
    EXPECT_EQ(grupo.GetEstado().GetDepurado(), e);
    EXPECT_EQ(grupo.GetEstado().Estados(), unsigned(EstadoGrupo::kDepurando));
    EXPECT_TRUE(dialogos.caixas.empty());
    const QString fw = QString::fromStdString(grupo.GetDebug()->GetId()->FirmwareVersion);
    EXPECT_EQ(janelas.conexao, U("Conectado a Caldeira | FW: ") + fw);
    // The debug thread reports the controller's own state after the group's.
    EXPECT_TRUE(janelas.historico.contains(U("Parado")));
    EXPECT_FALSE(janelas.barraVisivel);
    EXPECT_EQ(janelas.textoDownload, QString());
    EXPECT_EQ(janelas.progresso, 100);
    // The breakpoint sits at the main loop.
    const std::string cmds = Comandos(conexao->controlador);
    EXPECT_NE(cmds.find(Cmd(kyvm::cmdSetHWBreakpoint)), std::string::npos);

    // Each state text after a command is what the controller reported: the simulated controller
    // stops a halted program at its breakpoint state, and a step or reset runs to the main loop.
    struct Passo {
        void (GrupoProjetos::*op)();
        const char* estado;
        const char* janela; // null: unchanged
    };
    // The program stopped at its main loop before the first command.
    ASSERT_TRUE(EsperarAte([&] { return janelas.estado == U("Breakpoint"); }));
    const Passo passos[] = {
        {&GrupoProjetos::Rodar, "Rodando...", "rodando"},
        {&GrupoProjetos::Pausar, "Parado", "parado"}, // halted, not at a breakpoint
        {&GrupoProjetos::Passo, "Breakpoint", nullptr},
        {&GrupoProjetos::Resetar, "Breakpoint", "conectado"},
    };
    for (const Passo& p : passos) {
        janelas.estados.clear();
        janelas.historico.clear();
        (grupo.*p.op)();
        EXPECT_TRUE(EsperarAte([&] {
            return janelas.historico.value(janelas.historico.size() - 1) == U(p.estado);
        })) << p.estado
            << ": " << janelas.historico.join(u'|').toStdString();
        // A step may show the stopped program before the controller reports its breakpoint.
        for (const QString& h : janelas.historico)
            EXPECT_TRUE(h == U(p.estado) || h == U("Rodando...") ||
                        (U(p.estado) == U("Breakpoint") && h == U("Parado")))
                << p.estado << ": " << h.toStdString();
        EXPECT_EQ(janelas.conexao, U("Conectado a Caldeira | FW: ") + fw);
        if (p.janela)
            EXPECT_THAT(janelas.estados, ElementsAre(p.janela));
        else
            EXPECT_TRUE(janelas.estados.isEmpty());
    }
    EXPECT_TRUE(dialogos.caixas.empty());

    // A step while the program runs: the controller stops at the main loop, and the controls are
    // those of a stopped program, which runs again.
    grupo.Rodar();
    ASSERT_TRUE(EsperarAte([&] { return janelas.estado == U("Rodando..."); }));
    janelas.estados.clear();
    grupo.Passo();
    ASSERT_TRUE(EsperarAte([&] { return !janelas.estados.isEmpty(); }));
    EXPECT_THAT(janelas.estados, ElementsAre("parado"));
    EXPECT_EQ(janelas.estado, U("Breakpoint"));
    janelas.estados.clear();
    grupo.Rodar();
    EXPECT_TRUE(EsperarAte([&] { return janelas.estado == U("Rodando..."); }));
    // A report of the step's stop that comes late leaves the running program's controls.
    EsperarAte([] { return false; }, 300);
    EXPECT_THAT(janelas.estados, ElementsAre("rodando"));
    EXPECT_EQ(janelas.estado, U("Rodando..."));
    EXPECT_TRUE(dialogos.caixas.empty());

    // The image has no cycles counter.
    ASSERT_TRUE(EsperarAte([&] { return janelas.numCiclos > 0; }));
    EXPECT_EQ(janelas.ciclos, U("- ciclos/s"));

    janelas.estados.clear();
    grupo.Parar();
    EXPECT_EQ(grupo.GetDebug(), nullptr);
    EXPECT_EQ(grupo.GetEstado().Estados(), unsigned(EstadoGrupo::kOcioso));
    EXPECT_EQ(janelas.conexao, U("Desconectado"));
    EXPECT_EQ(janelas.estado, QString());
    EXPECT_EQ(janelas.ciclos, QString());
    EXPECT_THAT(janelas.estados, ElementsAre("desconectado"));
    EXPECT_EQ(conexao->controlador.Estado(), 1u); // left running
}

// Connecting to the controller that runs the image: running, so run is off and pause on; the
// cycles counter of the image is shown. Another image on the controller: its box, no link.
TEST_F(GrupoComandos, ConnectToTheRunningImageOrRefuseAnother) {
    Controlador();
    ExeRoteiro* e = Exe("Caldeira");
    e->imagem.extras = {".var __grafruntime_ciclespersec u32"};
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_TRUE(EsperarAte([&] { return grupo.GetDebug() && janelas.estados.contains("conectado"); }));
    grupo.Parar();

    janelas.estados.clear();
    janelas.numCiclos = 0;
    grupo.Conectar(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_NE(grupo.GetDebug(), nullptr);
    EXPECT_THAT(janelas.estados, ElementsAre("conectado", "botoes 01"));
    EXPECT_TRUE(janelas.historico.contains(U("Parado")));
    ASSERT_TRUE(EsperarAte([&] { return janelas.numCiclos > 0; }));
    EXPECT_TRUE(janelas.ciclos.endsWith(U(" ciclos/s"))) << janelas.ciclos.toStdString();
    EXPECT_FALSE(janelas.ciclos.startsWith(u'-'));
    grupo.Parar();

    // The project changed and was built again: the controller runs another image.
    e->imagem.bytesPrograma = 16;
    janelas.estados.clear();
    grupo.Conectar(e);
    ASSERT_TRUE(Aguardar());
    EXPECT_EQ(grupo.GetDebug(), nullptr);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, Texto(textos::kExecutavelDiferente));
    EXPECT_TRUE(janelas.estados.isEmpty());
}

// Failures of a debug start: a compile that fails connects nothing; a download that cannot start
// or that fails shows "Download: " and its reason and leaves no link.
TEST_F(GrupoComandos, ADebugStartThatFailsLeavesNoLink) {
    Controlador();
    ExeRoteiro* e = Exe("Caldeira");
    e->ok = false;
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    EXPECT_EQ(grupo.GetDebug(), nullptr);
    EXPECT_TRUE(dialogos.caixas.empty());

    e->ok = true;
    e->SetInterface(*e->Licenciar(Ato::Opcoes), QString(), e->GetEndereco(), e->EnderecoDefinido());
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    EXPECT_EQ(grupo.GetDebug(), nullptr);
    ASSERT_EQ(dialogos.caixas.size(), 1u);
    EXPECT_EQ(dialogos.caixas[0].texto, U("Download: ") + Texto(textos::kConfigurarInterface));
    EXPECT_FALSE(janelas.barraVisivel);

    // The controller has another equipment: the download itself fails.
    dialogos.caixas.clear();
    e->SetInterface(*e->Licenciar(Ato::Opcoes), U("Transporte"), e->GetEndereco(), e->EnderecoDefinido());
    e->imagem.equipamento = 0x00099999;
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_TRUE(EsperarAte([&] { return !dialogos.caixas.empty(); }));
    EXPECT_TRUE(dialogos.caixas[0].texto.startsWith(U("Download: ")))
        << dialogos.caixas[0].texto.toStdString();
    EXPECT_GT(dialogos.caixas[0].texto.size(), 10);
    EXPECT_EQ(grupo.GetDebug(), nullptr);
    EXPECT_EQ(janelas.conexao, U("Desconectado"));
    EXPECT_FALSE(janelas.barraVisivel);
    EXPECT_FALSE(janelas.estados.contains("conectado"));
}

// A command the controller refuses shows its answer and leaves the window's state alone: a halt
// of a program that is not running, a run or a step of a controller that will not run it.
TEST_F(GrupoComandos, ARefusedRunControlCommandShowsTheControllersAnswer) {
    Controlador();
    ExeRoteiro* e = Exe("Caldeira");
    grupo.IniciarDebug(e);
    ASSERT_TRUE(Aguardar());
    ASSERT_TRUE(EsperarAte([&] { return janelas.estados.contains("conectado"); }));
    ASSERT_TRUE(EsperarAte([&] { return janelas.estado == U("Breakpoint"); }));
    struct Caso {
        void (GrupoProjetos::*op)();
        std::uint8_t comando; // refused by the controller with status 3, or none (0)
        const char* estado;
    };
    const Caso casos[] = {
        {&GrupoProjetos::Pausar, 0, "Invalid state"}, // the program is stopped at its breakpoint
        {&GrupoProjetos::Rodar, kyvm::cmdRun, "Debug disabled"},
        {&GrupoProjetos::Passo, kyvm::cmdRun, "Debug disabled"},
        {&GrupoProjetos::Resetar, kyvm::cmdResetVM, "Debug disabled"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.estado);
        if (c.comando)
            conexao->controlador.DefinirRecusa(c.comando, kyvm::kDebugDesabilitado);
        janelas.estados.clear();
        (grupo.*c.op)();
        EXPECT_EQ(janelas.estado, U(c.estado));
        EXPECT_TRUE(janelas.estados.isEmpty()) << janelas.estados.join(u'|').toStdString();
        if (c.comando)
            conexao->controlador.DefinirRecusa(c.comando, 0);
    }
    EXPECT_TRUE(dialogos.caixas.empty());
    // Accepted again, the run shows the controller's state.
    grupo.Rodar();
    EXPECT_TRUE(EsperarAte([&] { return janelas.estado == U("Rodando..."); }));
    EXPECT_THAT(janelas.estados, ElementsAre("rodando"));
}

// Run control without a session does nothing.
TEST_F(GrupoComandos, RunControlWithoutASessionDoesNothing) {
    grupo.Rodar();
    grupo.Pausar();
    grupo.Passo();
    grupo.Resetar();
    grupo.Parar();
    EXPECT_TRUE(janelas.estados.isEmpty());
    EXPECT_TRUE(janelas.conexao.isEmpty());
}

} // namespace
