// Projects taken out of a group and brought into another; a controller that is not there or never
// answers; a project file that cannot be written.

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <Qsci/qsciscintilla.h>

#include "Acoes.h"
#include "Ajudantes.h"
#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "Jornada.h"
#include "ListaMensagens.h"
#include "Mensagem.h"
#include "Projeto.h"
#include "TFormCodigo.h"
#include "TFormDiagramaBase.h"
#include "TFormDiagramaExe.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"

namespace {

using jornada::Jornada;
using C = TMainForm;

struct Falhas : Jornada {
    QString Abrir(const QString& nome) {
        const QString pasta = CopiaDaAmostra(nome);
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
            jornada::ConfigurarInterface(m, QStringLiteral("GatewayModbusTcp"));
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
    EXPECT_TRUE(LerArquivo(copia + QStringLiteral("/Calculos.dvasm")).contains("; revisto"));
    EXPECT_EQ(c->GetArquivo(), original) << "the code was bound to the exported copy";
    EXPECT_TRUE(c->GetModificado()) << "the export cleared the edit's flag";
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_TRUE(LerArquivo(pasta + QStringLiteral("/Calculos.dvasm")).contains("; revisto"))
        << "the original never got the edit";
    EXPECT_TRUE(Sair());

    // The copy brought into a new group of its own.
    Iniciar();
    const QString novo = trabalho + QStringLiteral("/novo");
    QDir().mkpath(novo);
    ResponderNovoProjeto(QStringLiteral("Filtro"));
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
    // The imported project is the active one: its buttons and item bar show, not the block's.
    ASSERT_NE(janela()->GetGrupo()->GetProjetoAtivo(), nullptr);
    EXPECT_EQ(janela()->GetGrupo()->GetProjetoAtivo()->GetNome(), QStringLiteral("Climatizacao"));
    EXPECT_TRUE(janela()->BarraItensExe()->isVisible());
    EXPECT_FALSE(janela()->BarraItensBloco()->isVisible());
    EXPECT_TRUE(janela()->Botao(C::cmIniciarDebug)->isEnabled());
    EXPECT_TRUE(janela()->Botao(C::cmNovoDiagrama)->isEnabled());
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

// A project folder that cannot be written: saving says so and claims nothing, and quitting with
// "Salvar" keeps the program and every edit.
TEST_F(Falhas, AReadOnlyProjectFolderOnSaveAndOnQuit) {
    const QString pasta = Abrir(QStringLiteral("grupo"));
    Codigo* c = EditarCodigo();
    ASSERT_NE(c, nullptr);
    auto* editor = jornada::AbrirDiagrama(*janela(), QStringLiteral("Temperatura"));
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(jornada::ArrastarDaBiblioteca(*janela(), QStringLiteral("Soma"), *editor, {40, 40}));
    Diagrama* d = editor->GetDiagrama();
    ASSERT_TRUE(d->GetModificado());
    // Read-only for a user; and, since the superuser writes anyway, a folder where each file goes.
    std::map<QString, QByteArray> antes;
    for (const char* f : {"Calculos.dvasm", "Temperatura.dvdgr"}) {
        const QString arquivo = pasta + u'/' + QString::fromLatin1(f);
        antes[arquivo] = LerArquivo(arquivo);
        ASSERT_TRUE(QFile::remove(arquivo));
        ASSERT_TRUE(QDir().mkpath(arquivo));
    }
    const auto permissoes = QFile::permissions(pasta);
    ASSERT_TRUE(QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup |
                                                 QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    QStringList erros;
    const auto ok = [&erros](QWidget* m) {
        erros << jornada::TextoDe(m);
        jornada::ClicarBotao(m, QStringLiteral("OK"));
    };
    Responder(QString::fromUtf8("Não foi possível"), ok);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(c->GetModificado()) << "a failed save claimed the code saved";
    EXPECT_TRUE(d->GetModificado()) << "a failed save claimed the diagram saved";

    // Quitting: the diagram's window asks, then the group; both writes fail and are said.
    ResponderBotao(QStringLiteral("Sim"), QStringLiteral("no diagrama"));
    Responder(QString::fromUtf8("Não foi possível"), ok);
    ResponderBotao(QStringLiteral("Salvar"));
    Responder(QString::fromUtf8("Não foi possível"), ok);
    EXPECT_FALSE(Sair()) << "the program quit though the save failed";
    ASSERT_TRUE(Respondido());
    EXPECT_TRUE(janela()->MDI->subWindowList().contains(editor)) << "the diagram's window was closed";
    EXPECT_NE(c->GetEditor(), nullptr) << "the code's window was not given back";
    EXPECT_TRUE(c->GetModificado());
    EXPECT_TRUE(d->GetModificado());
    EXPECT_EQ(erros.size(), 3);
    // Left without saving: the window's "Não" (its file unreadable now), the group's "Não salvar".
    EXPECT_TRUE(DeixarSemSalvar());
    QFile::setPermissions(pasta, permissoes);
    for (const auto& [arquivo, bytes] : antes)
        EXPECT_TRUE(QFileInfo(arquivo).isDir()) << "something was written over " << arquivo.toStdString();
}

namespace {

// Every message of the group's list, one a line.
struct Danificado : Falhas {
    QStringList caixas; // texts of the boxes shown while the group opened
    // The sample with one of its files replaced by these bytes, the program started on it; every
    // box that shows is noted and closed.
    QString AbrirDanificado(const QString& nome, const QString& arquivo, const QByteArray& bytes) {
        const QString pasta = CopiaDaAmostra(nome);
        EscreverArquivo(pasta + u'/' + arquivo, bytes);
        for (int i = 0; i < 4; ++i)
            Responder(QString(), [this](QWidget* m) {
                caixas << jornada::TextoDe(m);
                jornada::ClicarBotao(m, QStringLiteral("OK"));
            });
        Iniciar({pasta + QStringLiteral("/Amostra.dvgrupo")});
        EsquecerRespostas();
        return pasta;
    }
};

// A damaged group, project or diagram file: the message names the file and what is wrong with it.
TEST_F(Danificado, DamagedFilesAreNamedWithTheirCause) {
    struct Caso {
        const char* arquivo;
        const char* bytes;
        bool grupoAberto; // the group opens without it
    };
    const Caso casos[] = {
        {"Amostra.dvgrupo", "<grupo><projeto path=", false},
        {"Climatizacao.dvequip", "isto não é um projeto", true},
        {"Temperatura.dvdgr", "<diagrama desenho=\"{\"><blocos>", true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        caixas.clear();
        const QString pasta =
            AbrirDanificado(QStringLiteral("d%1").arg(n++), QString::fromLatin1(c.arquivo), c.bytes);
        const QString tudo = caixas.join(QStringLiteral("\n---\n")) + u'\n' + Mensagens();
        // The file by its path, and a line that says what is wrong with it.
        EXPECT_TRUE(tudo.contains(QDir::toNativeSeparators(pasta + u'/' + QString::fromLatin1(c.arquivo))))
            << "no message names the file:\n"
            << tudo.toStdString();
        EXPECT_TRUE(tudo.contains(QStringLiteral("XML"))) << "no message says why:\n" << tudo.toStdString();
        EXPECT_EQ(janela()->GetGrupo() != nullptr, c.grupoAberto);
        EXPECT_TRUE(Sair());
    }
}

// A diagram that cannot be read stays in its project, marked; the build fails naming it, and a
// save keeps it in the project file as it was.
TEST_F(Danificado, ADamagedDiagramStaysInItsProjectAndFailsTheBuild) {
    const QByteArray estragado = "<diagrama desenho=\"{\"><blocos>";
    const QString pasta =
        AbrirDanificado(QStringLiteral("grupo"), QStringLiteral("Temperatura.dvdgr"), estragado);
    Projeto* p = janela()->GetGrupo()->GetProjeto(0);
    ASSERT_NE(p->GetDiagramaPorNome(QStringLiteral("Temperatura")), nullptr) << "dropped from its project";
    EXPECT_FALSE(p->GetDiagramaPorNome(QStringLiteral("Temperatura"))->GetErroCarga().isEmpty());
    EXPECT_TRUE(jornada::No(janela()->fProjetos->vtProjetos, QStringLiteral("Temperatura")).isValid())
        << "gone from the tree";

    // The build names it (once for the diagram, once more where its object is wanted).
    QStringList erros;
    for (int i = 0; i < 2; ++i)
        Responder(QStringLiteral("Temperatura"), [&erros](QWidget* m) {
            erros << jornada::TextoDe(m);
            jornada::ClicarBotao(m, QStringLiteral("OK"));
        });
    ASSERT_TRUE(Compilar());
    EsquecerRespostas();
    EXPECT_FALSE(erros.isEmpty()) << "the build did not name the diagram";
    EXPECT_TRUE(QDir(pasta).entryList({QStringLiteral("*.kyexe")}, QDir::Files).isEmpty())
        << "the build made an image without the diagram";

    // A change elsewhere, saved: the project file still names the diagram, whose file is untouched.
    Codigo* c = EditarCodigo();
    ASSERT_NE(c, nullptr);
    ASSERT_TRUE(Clicar({"Arquivo", "Salvar"}));
    EXPECT_TRUE(LerArquivo(pasta + QStringLiteral("/Climatizacao.dvequip")).contains("Temperatura.dvdgr"));
    EXPECT_EQ(LerArquivo(pasta + QStringLiteral("/Temperatura.dvdgr")), estragado);
    EXPECT_TRUE(Sair());
}

} // namespace
