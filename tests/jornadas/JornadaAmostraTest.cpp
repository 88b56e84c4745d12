// The sample as its README tells a user to run it: the simulated controller started as the
// sample's controller, the gateway set under Arquivo ▸ Opções ▸ Conexões, then build, download
// and debug: run, pause, step, reset, disconnect and connect again.

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "Acoes.h"
#include "BlocoProjetoExe.h"
#include "ControladorSimulado.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "ServidorSimulado.h"
#include "TFormDiagramaExe.h"
#include "TMainForm.h"
#include "diagram/Grupo.h"
#include "diagram/VistaDesenho.h"

namespace {

using jornada::Jornada;
using C = TMainForm;

// build/tools/simcontroller --tcp <port> --config-version 7 --config-size 344 --module io__=1
struct ControladorDaAmostra {
    ControladorDaAmostra() : controlador(Identidade()), servidor(controlador, 1) {
        controlador.DefinirModulo("io__", 1);
        porta = servidor.IniciarTcp();
    }
    static sim::Identidade Identidade() {
        sim::Identidade id;
        id.VersaoConfig = 7;
        id.TamanhoConfig = 344;
        return id;
    }
    sim::ControladorSimulado controlador;
    sim::ServidorSimulado servidor;
    std::uint16_t porta = 0;
};

struct Amostra : Jornada {
    // Arquivo ▸ Opções ▸ Conexões: the interface chosen, "Configurar", the gateway's address and
    // port typed, "Salvar", then OK.
    void ConfigurarGateway(std::uint16_t porta) {
        Responder(QString::fromUtf8("Opções"), [](QWidget* m) {
            jornada::ClicarBotao(m, QString::fromUtf8("Conexões"));
            auto* lista = m->findChild<QListWidget*>();
            ASSERT_NE(lista, nullptr);
            const auto itens = lista->findItems(QStringLiteral("GatewayModbusTcp"), Qt::MatchExactly);
            ASSERT_EQ(itens.size(), 1);
            lista->setCurrentItem(itens.front());
            jornada::ClicarBotao(m, QStringLiteral("Configurar"));
            // Back from the package's dialog: the options are confirmed.
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        Responder(QStringLiteral("Interface Modbus TCP Gateway"), [porta](QWidget* m) {
            auto* gateway = m->findChild<QLineEdit*>(QStringLiteral("editGateway"));
            auto* spin = m->findChild<QSpinBox*>(QStringLiteral("spinPorta"));
            ASSERT_TRUE(gateway && spin);
            gateway->setFocus();
            gateway->selectAll();
            QTest::keyClicks(gateway, QStringLiteral("127.0.0.1"));
            spin->setFocus();
            spin->selectAll();
            QTest::keyClicks(spin, QString::number(porta));
            jornada::ClicarBotao(m, QStringLiteral("Salvar"));
        });
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
    }
    bool Ligado(C::Comando c) { return janela()->Botao(c)->isEnabled(); }
    QString Estado() { return janela()->lbStatus2->text(); }
};

TEST_F(Amostra, BuildDownloadAndDebugAsTheReadmeSays) {
    ControladorDaAmostra sim;
    ASSERT_NE(sim.porta, 0);
    TMainForm& w = IniciarNaAmostra();
    ConfigurarGateway(sim.porta);

    ASSERT_TRUE(Botao(QStringLiteral("Compilar")));
    ASSERT_TRUE(Esperar([&] { return !w.GetGrupo()->GetCompilando(); }, 60000));
    EXPECT_TRUE(inesperados.isEmpty());

    // A diagram open while debugging shows live values on its lines.
    ASSERT_TRUE(jornada::AbrirNaArvore(w, QStringLiteral("Temperatura")));
    auto* editor = dynamic_cast<TFormDiagramaExe*>(jornada::JanelaAtiva(w));
    ASSERT_NE(editor, nullptr);
    Diagrama* d = editor->GetDiagrama();
    ASSERT_FALSE(d->GetModificado());

    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000))
        << "no connection; status: " << Estado().toStdString() << "\n"
        << inesperados.join(u'\n').toStdString();
    // The downloaded program stops at its main loop; the status is what the controller reports.
    EXPECT_TRUE(Esperar([&] { return Estado() == QStringLiteral("Breakpoint"); }, 10000))
        << Estado().toStdString();
    EXPECT_FALSE(d->GetModificado()) << "starting debug marked an unchanged diagram modified";

    struct Passo {
        const char* botao;
        const char* estado;
        bool rodar, pausar;
    };
    const Passo passos[] = {
        {"Rodar", "Rodando...", false, true},
        {"Pausar", "Breakpoint", true, false},
        {"Passo", "Breakpoint", true, false},
        {"Resetar", "Breakpoint", true, false},
    };
    for (const Passo& p : passos) {
        ASSERT_TRUE(Botao(QString::fromUtf8(p.botao))) << p.botao;
        EXPECT_TRUE(Esperar([&] { return Estado() == QString::fromUtf8(p.estado); }, 10000))
            << p.botao << ": " << Estado().toStdString();
        EXPECT_EQ(Ligado(C::cmRodar), p.rodar) << p.botao;
        EXPECT_EQ(Ligado(C::cmPausar), p.pausar) << p.botao;
    }

    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    EXPECT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    EXPECT_FALSE(Ligado(C::cmDesconectar));
    ASSERT_TRUE(Botao(QStringLiteral("Conectar")));
    EXPECT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000)) << Estado().toStdString();
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    EXPECT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    EXPECT_TRUE(Sair()) << "quitting after a debug session asked something";
}

// After a debug session, the connections' "Configurar" still reaches every interface package.
TEST_F(Amostra, InterfacesStillConfigureAfterADebugSession) {
    ControladorDaAmostra sim;
    IniciarNaAmostra();
    ConfigurarGateway(sim.porta);
    ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmDesconectar); }, 60000)) << Estado().toStdString();
    ASSERT_TRUE(Botao(QStringLiteral("Desconectar")));
    ASSERT_TRUE(Esperar([&] { return Ligado(C::cmConectar); }, 10000));
    ConfigurarGateway(sim.porta);
    EXPECT_TRUE(Sair());
}

} // namespace
