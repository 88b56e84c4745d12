// Projects taken out of a group and brought into another; a controller that is not there or never
// answers; a project file that cannot be written.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Codigo.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TFormNovoProjeto.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;
using C = TMainForm;

QByteArray Ler(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Falhas : Jornada {
    QString Abrir(const QString& nome) {
        const QString pasta = trabalho + u'/' + nome;
        EXPECT_TRUE(jornada::CopiarPasta(QStringLiteral(DRAVIK_DIST_DIR "/Amostras/Amostra"), pasta));
        Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        return pasta;
    }
    // The sample's code opened and a comment typed at its top.
    Codigo* EditarCodigo() {
        EXPECT_TRUE(jornada::AbrirNaArvore(*janela(), QStringLiteral("Calculos")));
        auto* j = dynamic_cast<TFormCodigo*>(jornada::JanelaAtiva(*janela()));
        if (!j)
            return nullptr;
        j->seCodigo->setFocus();
        j->seCodigo->setCursorPosition(0, 0);
        Digitar(QStringLiteral("; revisto"));
        Tecla(Qt::Key_Return);
        return j->GetCodigo();
    }
    // Arquivo ▸ Opções ▸ Conexões: the gateway set to this port on loopback, with its shortest
    // wait for an answer.
    void Gateway(std::uint16_t porta) {
        Responder(QString::fromUtf8("Opções"), [](QWidget* m) {
            jornada::ClicarBotao(m, QString::fromUtf8("Conexões"));
            auto* lista = m->findChild<QListWidget*>();
            ASSERT_NE(lista, nullptr);
            lista->setCurrentItem(
                lista->findItems(QStringLiteral("GatewayModbusTcp"), Qt::MatchExactly).value(0));
            jornada::ClicarBotao(m, QStringLiteral("Configurar"));
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        Responder(QStringLiteral("Interface Modbus TCP Gateway"), [porta](QWidget* m) {
            auto* gateway = m->findChild<QLineEdit*>(QStringLiteral("editGateway"));
            auto* spin = m->findChild<QSpinBox*>(QStringLiteral("spinPorta"));
            auto* espera = m->findChild<QSpinBox*>(QStringLiteral("spinTimeout"));
            ASSERT_TRUE(gateway && spin && espera);
            gateway->setFocus();
            gateway->selectAll();
            QTest::keyClicks(gateway, QStringLiteral("127.0.0.1"));
            for (auto [campo, valor] : {std::pair{spin, int(porta)}, std::pair{espera, 500}}) {
                campo->setFocus();
                campo->selectAll();
                QTest::keyClicks(campo, QString::number(valor));
            }
            jornada::ClicarBotao(m, QStringLiteral("Salvar"));
        });
        ASSERT_TRUE(Clicar({"Arquivo", QString::fromUtf8("Opções")}));
        ASSERT_TRUE(Respondido());
    }
};

TEST_F(Falhas, ExportedProjectTakesTheEditAndTheOriginalKeepsIt) {
    const QString pasta = Abrir(QStringLiteral("grupo"));
    const QString copia = trabalho + QStringLiteral("/exportado");
    QDir().mkpath(copia);
    Codigo* c = EditarCodigo();
    ASSERT_NE(c, nullptr);
    const QString original = c->GetArquivo();
    ResponderArquivo(copia);
    ASSERT_TRUE(
        jornada::MenuDoNo(*janela(), QStringLiteral("Climatizacao (Vesna)"), QStringLiteral("Exportar...")));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(QFile::exists(copia + QStringLiteral("/Climatizacao.dvequip")));
    EXPECT_TRUE(Ler(copia + QStringLiteral("/Calculos.dvasm")).contains("; revisto"));
    EXPECT_EQ(c->GetArquivo(), original) << "the code was bound to the exported copy";
    EXPECT_TRUE(c->GetModificado()) << "the export cleared the edit's flag";
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_TRUE(Ler(pasta + QStringLiteral("/Calculos.dvasm")).contains("; revisto"))
        << "the original never got the edit";
    EXPECT_TRUE(Sair());

    // The copy brought into a new group of its own.
    Iniciar();
    const QString novo = trabalho + QStringLiteral("/novo");
    QDir().mkpath(novo);
    Responder(QStringLiteral("Novo"), [](QWidget* m) {
        auto* d = dynamic_cast<TFormNovoProjeto*>(m);
        ASSERT_NE(d, nullptr);
        QTest::mouseClick(d->pBloco, Qt::LeftButton);
        d->edNome->setFocus();
        QTest::keyClicks(d->edNome, QStringLiteral("Filtro"));
        QTest::mouseClick(d->btCriar, Qt::LeftButton);
    });
    ASSERT_TRUE(Clicar({"Arquivo", "Novo"}));
    ResponderArquivo(novo);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Respondido());
    const QString grupo = janela()->GetGrupo()->GetNome();
    ResponderArquivo(copia + QStringLiteral("/Climatizacao.dvequip"));
    ASSERT_TRUE(jornada::MenuDoNo(*janela(), grupo, QStringLiteral("Importar Equipamento ou Bloco...")));
    ASSERT_TRUE(Respondido());
    ASSERT_EQ(janela()->GetGrupo()->GetNumProjetos(), 2);
    EXPECT_TRUE(QFile::exists(novo + QStringLiteral("/Climatizacao.dvequip")));
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_TRUE(Sair());
}

TEST_F(Falhas, NoControllerAndASilentOneGiveAClearErrorInTimeAndTheWindowKeepsAnswering) {
    // A port nobody listens on, and a controller that takes the connection and never answers.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    std::vector<QTcpSocket*> aceitos;
    QObject::connect(&mudo, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* s = mudo.nextPendingConnection())
            aceitos.push_back(s);
    });
    std::uint16_t fechada = 0;
    {
        QTcpServer t;
        ASSERT_TRUE(t.listen(QHostAddress::LocalHost));
        fechada = t.serverPort();
    }
    Abrir(QStringLiteral("grupo"));
    for (std::uint16_t porta : {fechada, mudo.serverPort()}) {
        SCOPED_TRACE(porta == fechada ? "no controller" : "silent controller");
        Gateway(porta);
        QString erro;
        Responder(QString(), [&erro](QWidget* m) {
            erro = jornada::TextoDe(m);
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
        // The window's own timer keeps ticking while the link waits.
        int maiorIntervalo = 0;
        QElapsedTimer relogio, tique;
        relogio.start();
        tique.start();
        QTimer batida;
        QObject::connect(&batida, &QTimer::timeout, [&] {
            maiorIntervalo = std::max<int>(maiorIntervalo, static_cast<int>(tique.restart()));
        });
        batida.start(20);
        ASSERT_TRUE(Botao(QStringLiteral("Iniciar debug")));
        EXPECT_TRUE(Respondido(30000)) << "no error within its deadline";
        batida.stop();
        EXPECT_LT(relogio.elapsed(), 30000);
        EXPECT_LT(maiorIntervalo, 1000) << "the window stopped answering for " << maiorIntervalo << " ms";
        EXPECT_FALSE(erro.isEmpty());
        EXPECT_FALSE(janela()->Botao(C::cmDesconectar)->isEnabled());
        EXPECT_TRUE(Esperar([&] { return janela()->Botao(C::cmIniciarDebug)->isEnabled(); }, 5000));
    }
    EXPECT_TRUE(Sair());
}

// A project file that cannot be written: the save says so, claims nothing, and quitting keeps
// the program and the edit.
TEST_F(Falhas, AProjectFileThatCannotBeWrittenIsReportedAndNothingClaimedSaved) {
    const QString pasta = Abrir(QStringLiteral("grupo"));
    Codigo* c = EditarCodigo();
    ASSERT_NE(c, nullptr);
    // Even for the superuser: a folder where the file should go.
    ASSERT_TRUE(QFile::remove(pasta + QStringLiteral("/Calculos.dvasm")));
    ASSERT_TRUE(QDir().mkpath(pasta + QStringLiteral("/Calculos.dvasm")));
    QString erro;
    Responder(QString(), [&erro](QWidget* m) {
        erro = jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    });
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Respondido());
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_TRUE(c->GetModificado()) << "a failed save claimed the code saved";

    ResponderBotao(QStringLiteral("Salvar"));
    Responder(QString(), [](QWidget* m) { jornada::ClicarBotao(m, QStringLiteral("OK")); });
    EXPECT_FALSE(Sair()) << "the program quit though the save failed";
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(c->GetModificado());
    ResponderBotao(QString::fromUtf8("Não salvar"));
    EXPECT_TRUE(Sair());
    ASSERT_TRUE(Respondido());
}

} // namespace
