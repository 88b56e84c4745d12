// A package whose verdict is kept, and a library that turns up earlier in its search than the one
// the probe saw it load (a libjansson.so.4 in the program folder, its RUNPATH "$ORIGIN/..", before
// the system's; a copy of its own library in the empty folder its RUNPATH names first): the next
// start judges the package again and refuses it with one box, the program starts with the others
// and closes with 0; with the file gone again the package loads.
//
// Each start is a run of this test program of its own, as a user's starts are: a package once
// loaded stays loaded until the program ends.

#include <cctype>
#include <ostream>
#include <string>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "Caminhos.h"
#include "Jornada.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

// What one start is to do, handed to the run that makes it.
constexpr const char* kPasso = "DRAVIK_BUSCA_PASSO";

void Ok(QWidget* m) {
    if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("OK")))
        b->click();
    else if (auto* d = qobject_cast<QDialog*>(m))
        d->done(QDialog::Accepted);
}

QString Fixture(const QString& relativo) {
    return QStringLiteral(DRAVIK_BUSCAS) + u'/' + relativo;
}

struct Caso {
    const char* caso;
    const char* pasta;
    const char* pacote; // the fixture, under this name in the family's folder
    const char* outro;  // another package of the folder, which loads
    bool doSistema;     // needs libjansson.so.4; else its own library, in "lib9" after "lib9a"
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.caso;
}

const Caso kCasos[] = {
    {"a module's system library", "Modulos", "ModJansson.so", "MQTT.so", true},
    {"a module's own library", "Modulos", "ModBusca.so", "MQTT.so", false},
    {"an interface's system library", "Interfaces", "InterfaceJansson.so", "GatewayModbusTcp.so", true},
    {"an interface's own library", "Interfaces", "InterfaceBusca.so", "GatewayModbusTcp.so", false},
};

class Busca : public Jornada, public ::testing::WithParamInterface<Caso> {
protected:
    // This program run again on one start of the sample: `programa` the program's folder, the
    // package's box said or not. The run's exit status and what it wrote.
    std::pair<int, QString> Partida(const QString& pasta, const QString& pacote, const QString& outro,
                                    bool caixa) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kPasso), QStringList{programa, pasta, pacote, outro,
                                                      caixa ? QStringLiteral("1") : QStringLiteral("0")}
                                              .join(u'\n'));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=BuscaPartida.DISABLED_UmaPartida"),
                 QStringLiteral("--gtest_also_run_disabled_tests")});
        if (!p.waitForStarted(10000))
            return {-1, QStringLiteral("not started")};
        const bool terminou = p.waitForFinished(180000);
        if (!terminou) {
            p.kill();
            p.waitForFinished(5000);
        }
        const QString saida = QString::fromLocal8Bit(p.readAll());
        if (!terminou || p.exitStatus() != QProcess::NormalExit)
            return {-1, saida};
        return {p.exitCode(), saida};
    }
};

TEST_P(Busca, ALibraryEarlierInTheSearchHasTheKeptVerdictJudgedAgain) {
    const Caso& c = GetParam();
    const QString jansson = Fixture(QStringLiteral("morre/libjansson.so.4"));
    if (c.doSistema && !QFileInfo::exists(jansson))
        GTEST_SKIP() << "libjansson.so.4 is not installed";
    const QString pasta = QLatin1String(c.pasta), pacote = QLatin1String(c.pacote);
    const QString caminho = ProgramaSem(pasta, pacote);
    ASSERT_TRUE(QFile::copy(Fixture(pacote), caminho));
    // The probe loads the package by its canonical path: its RUNPATH starts there.
    const QString junto = QFileInfo(caminho).canonicalPath();
    QString plantada, morre;
    if (c.doSistema) {
        plantada = junto + QStringLiteral("/../libjansson.so.4");
        morre = jansson;
    } else {
        ASSERT_TRUE(QDir().mkpath(junto + QStringLiteral("/lib9a")));
        ASSERT_TRUE(QDir().mkpath(junto + QStringLiteral("/lib9")));
        const QString propria = QStringLiteral("/libdravik_teste_propria.so");
        ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_PROPRIAS "/lib") + propria, junto + "/lib9" + propria));
        plantada = junto + QStringLiteral("/lib9a") + propria;
        morre = QStringLiteral(DRAVIK_PROPRIAS "/lib-morre") + propria;
    }
    const QString outro = QLatin1String(c.outro);
    const struct {
        const char* passo;
        bool plantar;
        bool caixa;
        bool guardado; // the verdict kept then is looked at
    } passos[] = {
        {"the first start", false, false, false},
        {"a start with the verdict kept", false, false, true},
        {"a dying library earlier in the search", true, true, false},
        {"that library gone again", false, false, false},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.passo);
        QFile::remove(plantada);
        if (p.plantar) {
            ASSERT_TRUE(QFile::copy(morre, plantada));
        }
        const auto [estado, saida] = Partida(pasta, pacote, outro, p.caixa);
        EXPECT_EQ(estado, 0) << saida.toStdString();
        if (p.guardado) {
            // Kept with the place the dying library will take, where there was none.
            const QString veredito =
                QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME")) + QStringLiteral("/Dravik/pacotes/") +
                QString::fromLatin1(
                    QCryptographicHash::hash(QFile::encodeName(QFileInfo(caminho).canonicalFilePath()),
                                             QCryptographicHash::Sha1)
                        .toHex());
            QFile f(veredito);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << veredito.toStdString();
            const QByteArray lido = f.readAll();
            EXPECT_TRUE(lido.contains("\ncarrega\n")) << lido.toStdString();
            EXPECT_TRUE(lido.contains(QFile::encodeName(plantada).toPercentEncoding("/") + " \n"))
                << lido.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pastas, Busca, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             std::string nome = i.param.caso;
                             for (char& c : nome)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return nome;
                         });

// One start, as the journey above asks it (kPasso): the program started on the sample over that
// program folder; the package's box, one, naming it with its reason, when asked for; the other
// package of its folder in the About box, and the package there only when it loaded; then closed.
class BuscaPartida : public Jornada {};

TEST_F(BuscaPartida, DISABLED_UmaPartida) {
    const QStringList passo = QString::fromLocal8Bit(qgetenv(kPasso)).split(u'\n');
    ASSERT_EQ(passo.size(), 5);
    programa = passo[0];
    DefinirPastaPrograma(programa);
    const QString &pasta = passo[1], &pacote = passo[2], &outro = passo[3];
    const bool caixa = passo[4] == QLatin1String("1");
    QStringList ditos;
    if (caixa)
        Responder(pacote, [&ditos](QWidget* m) {
            ditos << jornada::TextoDe(m);
            Ok(m);
        });
    TMainForm& w = IniciarNaAmostra();
    EXPECT_TRUE(Respondido());
    // Whatever else the start does with the packages comes in this while; a second box would be
    // noted as unanswered.
    Esperar([] { return false; }, 500);
    EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));
    if (caixa) {
        ASSERT_EQ(ditos.size(), 1);
        EXPECT_TRUE(ditos[0].contains(MensagemDoCarregador(pasta, pacote) + u'\n' + pacote +
                                      QStringLiteral(": o pacote derruba quem o carrega")))
            << ditos[0].toStdString();
    }
    // The About box names a package that failed to load.
    if (caixa)
        ResponderBotao(QStringLiteral("OK"), TextoF(textos::kErroAoCarregar, {pacote}));
    const QStringList linhas = LinhasDoSobre();
    EXPECT_TRUE(linhas.contains(outro)) << linhas.join(u',').toStdString();
    EXPECT_EQ(linhas.contains(pacote), !caixa) << linhas.join(u',').toStdString();
    EXPECT_TRUE(Sair());
}

} // namespace
