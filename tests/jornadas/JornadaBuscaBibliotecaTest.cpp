// A package whose verdict is kept, and a library that turns up at a name the loader tries before the
// one the probe saw it load: in a folder its RUNPATH names before (a libjansson.so.4 in the program
// folder, its RUNPATH "$ORIGIN/..", before the system's; a copy of its own library in the empty
// folder its RUNPATH names first), in the glibc-hwcaps, tls or platform subfolder of such a folder or
// of the one it was found in, in a folder of LD_LIBRARY_PATH; or the library its initialiser loads
// changed: the next start judges the package again and refuses it with one box, the program starts
// with the others and closes with 0; with the file gone again (or whole again) the package loads.
// The same with the probe held up after it hands over each request (its worker through the load before
// the probe reads a line of it), and for packages that silence, close or put a log of their own on their
// standard error before the library's search: their verdicts rest on every place the loader tried, and
// nothing of the probe's log reaches the package's own log. And a folder of LD_LIBRARY_PATH whose name
// is not UTF-8: a library put there has the package judged again.
// And six packages sharing a library with a service thread: each loads at every start, none waits;
// and under a library search of 45 long folders a start with the verdicts kept starts no probe.
//
// Each start is a run of this test program of its own, as a user's starts are: a package once
// loaded stays loaded until the program ends.

#include <cctype>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "Caminhos.h"
#include "Jornada.h"
#include "PacotesCarregados.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;

// What one start is to do, handed to the run that makes it.
constexpr const char* kPasso = "DRAVIK_BUSCA_PASSO";
// The start ends, killed, while the package's box waits for the user.
constexpr const char* kMorrerNaCaixa = "DRAVIK_BUSCA_MORRER_NA_CAIXA";
// The probe's time for one package in that start, in ms, when not the program's own.
constexpr const char* kTempoSonda = "DRAVIK_BUSCA_TEMPO_SONDA";
// The user's cache folder of that start, when not the one the journeys share.
constexpr const char* kCache = "DRAVIK_BUSCA_CACHE";
// That start opens no group, and closes at once.
constexpr const char* kSemGrupo = "DRAVIK_BUSCA_SEM_GRUPO";

void Ok(QWidget* m) {
    if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("OK")))
        b->click();
    else if (auto* d = qobject_cast<QDialog*>(m))
        d->done(QDialog::Accepted);
}

QString Fixture(const QString& relativo) {
    return QStringLiteral(DRAVIK_BUSCAS) + u'/' + relativo;
}

// The dying library put where the loader tries it, from the package's folder.
enum class Morre { Jansson, Propria };

// The probe the starts run with: the installation's, or the one held up after each request it hands
// a worker, with one worker (packages follow one another in it).
enum class Sonda { Instalada, Lenta };

// A file of the search fixtures put beside the package, under a name of its own (from its folder).
struct Junto {
    const char* de;
    const char* para;
};

struct Caso {
    const char* caso;
    const char* pasta;
    const char* pacote; // the fixture (in the search fixtures, or a path), under its name in the folder
    const char* outro;  // another package of the folder, which loads
    Morre morre;
    const char* plantada; // where it goes, from the package's folder
    // A whole copy lies there at every other start: the library is changed, not added.
    bool substitui = false;
    // The start with it runs with LD_LIBRARY_PATH naming its folder, or with a loader's cache that
    // names it first in place of the system's (in a mount namespace of its own); or every start runs
    // with LD_LIBRARY_PATH naming its folder, whose name's last byte is 0xE9 (no UTF-8).
    enum class Via { Busca, Ambiente, Cache, Estranha } via = Via::Busca;
    Sonda sonda = Sonda::Instalada;
    Junto junto[1] = {};
    // The package writes a log of its own beside it ("epro.log").
    bool registroProprio = false;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.caso;
}

constexpr const char* kPropria = "libdravik_teste_propria.so";

// A module that does `pacote`'s deed with its standard error, then loads a library of its own that
// needs the system's libjansson; the dying one goes in the installation's platform subfolder.
constexpr Caso ErroPadrao(const char* caso, const char* pacote, bool registroProprio = false) {
    return {caso,
            "Modulos",
            pacote,
            "MQTT.so",
            Morre::Jansson,
            "../x86_64/libjansson.so.4",
            false,
            Caso::Via::Busca,
            Sonda::Instalada,
            {{"erro/libdravik_teste_jansson.so", "erro/libdravik_teste_jansson.so"}},
            registroProprio};
}

const Caso kCasos[] = {
    {"a module's system library", "Modulos", "ModJansson.so", "MQTT.so", Morre::Jansson,
     "../libjansson.so.4"},
    {"a module's own library", "Modulos", "ModBusca.so", "MQTT.so", Morre::Propria,
     "lib9a/libdravik_teste_propria.so"},
    {"an interface's system library", "Interfaces", "InterfaceJansson.so", "GatewayModbusTcp.so",
     Morre::Jansson, "../libjansson.so.4"},
    {"an interface's own library", "Interfaces", "InterfaceBusca.so", "GatewayModbusTcp.so", Morre::Propria,
     "lib9a/libdravik_teste_propria.so"},
    {"a module's system library in the platform subfolder", "Modulos", "ModJansson.so", "MQTT.so",
     Morre::Jansson, "../x86_64/libjansson.so.4"},
    {"a module's system library in the tls subfolder", "Modulos", "ModJansson.so", "MQTT.so", Morre::Jansson,
     "../tls/libjansson.so.4"},
    {"a module's system library in a glibc-hwcaps subfolder", "Modulos", "ModJansson.so", "MQTT.so",
     Morre::Jansson, "../glibc-hwcaps/x86-64-v2/libjansson.so.4"},
    {"an interface's system library in the platform subfolder", "Interfaces", "InterfaceJansson.so",
     "GatewayModbusTcp.so", Morre::Jansson, "../x86_64/libjansson.so.4"},
    {"a module's own library in the platform subfolder of its folder", "Modulos", "ModBusca.so", "MQTT.so",
     Morre::Propria, "lib9/x86_64/libdravik_teste_propria.so"},
    {"a module's own library in the tls subfolder of its folder", "Modulos", "ModBusca.so", "MQTT.so",
     Morre::Propria, "lib9/tls/libdravik_teste_propria.so"},
    {"a module's own library in a glibc-hwcaps subfolder of its folder", "Modulos", "ModBusca.so", "MQTT.so",
     Morre::Propria, "lib9/glibc-hwcaps/x86-64-v2/libdravik_teste_propria.so"},
    {"a module's own library in the platform subfolder of an earlier folder", "Modulos", "ModBusca.so",
     "MQTT.so", Morre::Propria, "lib9a/x86_64/libdravik_teste_propria.so"},
    {"a module's system library in a folder of LD_LIBRARY_PATH", "Modulos", "ModJansson.so", "MQTT.so",
     Morre::Jansson, "../ambiente/libjansson.so.4", false, Caso::Via::Ambiente},
    {"a module's system library named first by a new loader's cache", "Modulos", "ModJansson.so", "MQTT.so",
     Morre::Jansson, "../cache/libjansson.so.4", false, Caso::Via::Cache},
    {"the library a module's initialiser loads changed", "Modulos", DRAVIK_PACOTE_CARREGA_NA_PARTIDA,
     "MQTT.so", Morre::Propria, "lib9/libdravik_teste_propria.so", true},
    {"a module's own library in the platform subfolder of an earlier folder, the probe held up", "Modulos",
     "ModBusca.so", "MQTT.so", Morre::Propria, "lib9a/x86_64/libdravik_teste_propria.so", false,
     Caso::Via::Busca, Sonda::Lenta},
    {"a module's system library in the platform subfolder, the probe held up", "Modulos", "ModJansson.so",
     "MQTT.so", Morre::Jansson, "../x86_64/libjansson.so.4", false, Caso::Via::Busca, Sonda::Lenta},
    ErroPadrao("a module's system library after it put /dev/null at its standard error",
               "ModErroSILENCIA.so"),
    ErroPadrao("a module's system library after it closed its standard error", "ModErroFECHA.so"),
    ErroPadrao("a module's system library after it opened its own log at its standard error",
               "ModErroPROPRIO.so", true),
    {"a module's own library probed right after a module that silenced its standard error",
     "Modulos",
     "ModBusca.so",
     "MQTT.so",
     Morre::Propria,
     "lib9/x86_64/libdravik_teste_propria.so",
     false,
     Caso::Via::Busca,
     Sonda::Lenta,
     {{"ModErroSOSILENCIA.so", "ModASilencia.so"}}},
    {"a module's system library in a folder of LD_LIBRARY_PATH whose name is not UTF-8", "Modulos",
     "ModJansson.so", "MQTT.so", Morre::Jansson, "../estranha\xe9/libjansson.so.4", false,
     Caso::Via::Estranha},
};

namespace fs = std::filesystem;

fs::path Bytes(const QByteArray& caminho) {
    return fs::path(caminho.toStdString());
}

// Whether the verdict kept in `lido` rests on `caminho` (where a file is, or is to be looked for when
// `existe` is false), by its path's bytes as the loader spelt it, ".." aside.
bool RestaEm(const QByteArray& lido, const QByteArray& caminho, bool existe) {
    const fs::path procurado = Bytes(caminho).lexically_normal();
    for (const QByteArray& linha : lido.split('\n')) {
        const qsizetype espaco = linha.indexOf(' ');
        if (espaco > 0 &&
            Bytes(QByteArray::fromPercentEncoding(linha.left(espaco))).lexically_normal() == procurado &&
            (linha.size() == espaco + 1) == !existe)
            return true;
    }
    return false;
}

// One start of the sample, as the journeys below ask it: run by this program again.
struct Partida {
    int estado = -1;
    QString saida;
    qint64 ms = 0;
};

class Partidas : public Jornada {
protected:
    // This program run again on one start of the sample: `programa` the program's folder, the
    // packages' (names apart by commas) box said or not; under `ambiente` more.
    Partida Partir(const QString& pasta, const QString& pacotes, const QString& outro, bool caixa,
                   const QProcessEnvironment& ambiente = {}, const QStringList& antes = {},
                   const QString& sonda = {}) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(ambiente);
        env.insert(QLatin1String(kPasso),
                   QStringList{programa, pasta, pacotes, outro,
                               caixa ? QStringLiteral("1") : QStringLiteral("0"), sonda}
                       .join(u'\n'));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer relogio;
        relogio.start();
        // `antes`: the command this program is run through.
        const QStringList comando =
            antes + QStringList{QCoreApplication::applicationFilePath(),
                                QStringLiteral("--gtest_filter=BuscaPartida.DISABLED_UmaPartida"),
                                QStringLiteral("--gtest_also_run_disabled_tests")};
        p.start(comando[0], comando.mid(1));
        if (!p.waitForStarted(10000))
            return {-1, QStringLiteral("not started")};
        const bool terminou = p.waitForFinished(180000);
        if (!terminou) {
            p.kill();
            p.waitForFinished(5000);
        }
        Partida r{-1, QString::fromLocal8Bit(p.readAll()), relogio.elapsed()};
        if (terminou && p.exitStatus() == QProcess::NormalExit)
            r.estado = p.exitCode();
        return r;
    }
};

class Busca : public Partidas, public ::testing::WithParamInterface<Caso> {};

TEST_P(Busca, ALibraryEarlierInTheSearchHasTheKeptVerdictJudgedAgain) {
    const Caso& c = GetParam();
    const QString jansson = Fixture(QStringLiteral("morre/libjansson.so.4"));
    if (c.morre == Morre::Jansson && !QFileInfo::exists(jansson))
        GTEST_SKIP() << "libjansson.so.4 is not installed";
    const QString pasta = QLatin1String(c.pasta);
    const QString de = QString::fromUtf8(c.pacote).contains(u'/') ? QString::fromUtf8(c.pacote)
                                                                  : Fixture(QString::fromUtf8(c.pacote));
    const QString pacote = QFileInfo(de).fileName();
    const QString caminho = ProgramaSem(pasta, pacote);
    ASSERT_TRUE(QFile::copy(de, caminho));
    // The probe loads the package by its canonical path: its RUNPATH starts there.
    const QString junto = QFileInfo(caminho).canonicalPath();
    for (const Junto& j : c.junto)
        if (j.de != nullptr) {
            ASSERT_TRUE(QDir().mkpath(QFileInfo(junto + u'/' + QLatin1String(j.para)).path()));
            ASSERT_TRUE(QFile::copy(Fixture(QLatin1String(j.de)), junto + u'/' + QLatin1String(j.para)));
        }
    // By its bytes: a folder's name may be no UTF-8.
    const QByteArray plantada = QFile::encodeName(junto) + '/' + QByteArray(c.plantada);
    const QString propria = QStringLiteral(DRAVIK_PROPRIAS "/lib/") + QLatin1String(kPropria);
    if (c.morre == Morre::Propria) {
        ASSERT_TRUE(QDir().mkpath(junto + QStringLiteral("/lib9a")));
        ASSERT_TRUE(QDir().mkpath(junto + QStringLiteral("/lib9")));
        ASSERT_TRUE(QFile::copy(propria, junto + QStringLiteral("/lib9/") + QLatin1String(kPropria)));
    }
    const QString morre = c.morre == Morre::Jansson
                              ? jansson
                              : QStringLiteral(DRAVIK_PROPRIAS "/lib-morre/") + QLatin1String(kPropria);
    // The folder of LD_LIBRARY_PATH is there from the first start; the others only once a library is
    // put there, as a user puts one.
    std::error_code e;
    if (c.via == Caso::Via::Ambiente || c.via == Caso::Via::Estranha || c.via == Caso::Via::Cache ||
        c.substitui) {
        ASSERT_TRUE(fs::create_directories(Bytes(plantada).parent_path(), e) || !e) << e.message();
    }
    // The loader's cache of the system with the folder of the dying library named first, used at the
    // start with it through a mount namespace of that start's own: where none can be made (no right
    // to), the row is skipped.
    const QString cache = raiz.path() + QStringLiteral("/ld.so.cache");
    if (c.via == Caso::Via::Cache) {
        ASSERT_TRUE(QFile::copy(morre, QFile::decodeName(plantada)));
        const QString conf = raiz.path() + QStringLiteral("/ld.so.conf");
        QFile f(conf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes(plantada).parent_path().string().c_str());
        f.write("\n");
        f.close();
        QProcess ldconfig;
        ldconfig.start(QStringLiteral("ldconfig"),
                       {QStringLiteral("-X"), QStringLiteral("-C"), cache, QStringLiteral("-f"), conf});
        const bool feito = ldconfig.waitForFinished(60000) && ldconfig.exitStatus() == QProcess::NormalExit &&
                           ldconfig.exitCode() == 0;
        QProcess espaco;
        espaco.start(QStringLiteral("unshare"),
                     {QStringLiteral("--mount"), QStringLiteral("--"), QStringLiteral("sh"),
                      QStringLiteral("-c"), QStringLiteral("mount --bind \"$0\" /etc/ld.so.cache"), cache});
        if (!feito || !espaco.waitForFinished(60000) || espaco.exitStatus() != QProcess::NormalExit ||
            espaco.exitCode() != 0)
            GTEST_SKIP() << "no loader's cache of the test's own can be used here";
    }
    const QString outro = QLatin1String(c.outro);
    QStringList pacotes{pacote};
    const QString sonda = c.sonda == Sonda::Lenta ? QStringLiteral(DRAVIK_SONDA_LENTA) : QString();
    const struct {
        const char* passo;
        bool plantar;
        bool caixa;
        bool guardado; // the verdict kept then is looked at
    } passos[] = {
        {"the first start", false, false, false},
        {"a start with the verdict kept", false, false, true},
        {"a dying library where the loader tries it", true, true, false},
        {"that library gone again", false, false, false},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.passo);
        fs::remove(Bytes(plantada), e);
        // Where the loader is to find a file put at that name: there, or the first folder missing on
        // its way, which such a file's folders would make.
        fs::path onde = Bytes(plantada);
        while (!fs::exists(onde.parent_path(), e))
            onde = onde.parent_path();
        if (p.plantar) {
            ASSERT_TRUE(fs::create_directories(Bytes(plantada).parent_path(), e) || !e) << e.message();
            ASSERT_TRUE(fs::copy_file(QFile::encodeName(morre).toStdString(), Bytes(plantada), e))
                << e.message();
        } else if (c.substitui) {
            ASSERT_TRUE(fs::copy_file(QFile::encodeName(propria).toStdString(), Bytes(plantada), e))
                << e.message();
        }
        QProcessEnvironment ambiente;
        if (p.plantar && c.via == Caso::Via::Ambiente)
            ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"),
                            QFile::decodeName(Bytes(plantada).parent_path().c_str()));
        QStringList antes;
        if (p.plantar && c.via == Caso::Via::Cache)
            antes = {QStringLiteral("unshare"),
                     QStringLiteral("--mount"),
                     QStringLiteral("--"),
                     QStringLiteral("sh"),
                     QStringLiteral("-c"),
                     QStringLiteral("mount --bind \"$0\" /etc/ld.so.cache && exec \"$@\""),
                     cache};
        // A folder's name with a byte no UTF-8 text holds reaches the environment through the shell.
        if (c.via == Caso::Via::Estranha) {
            const std::string folder = Bytes(plantada).parent_path().string();
            ASSERT_EQ(folder.back(), '\xe9');
            antes = {QStringLiteral("sh"), QStringLiteral("-c"),
                     QStringLiteral("LD_LIBRARY_PATH=\"$0$(printf '\\351')\" exec \"$@\""),
                     QString::fromUtf8(folder.substr(0, folder.size() - 1))};
        }
        const Partida r = Partir(pasta, pacotes.join(u','), outro, p.caixa, ambiente, antes, sonda);
        EXPECT_EQ(r.estado, 0) << r.saida.toStdString();
        if (p.guardado && c.via != Caso::Via::Ambiente) {
            // Kept with the place the dying library will take, where there was none, or with the
            // library it changes.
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
            if (c.via != Caso::Via::Cache) {
                EXPECT_TRUE(RestaEm(lido, QByteArray::fromStdString(onde.string()), c.substitui))
                    << onde << " in " << lido.toStdString();
            }
            // A system library is found through the loader's cache: the verdict rests on it too.
            if (c.morre == Morre::Jansson) {
                EXPECT_TRUE(lido.contains("\n/etc/ld.so.cache ")) << lido.toStdString();
            }
        }
    }
    // Whatever the package wrote to its own log (and, in a build with a sanitizer, what that said of the
    // crash it met there), the probe's loader wrote nothing there.
    if (c.registroProprio) {
        QFile f(junto + QStringLiteral("/epro.log"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray registro = f.readAll();
        EXPECT_TRUE(registro.contains("registro do pacote\n")) << registro.toStdString();
        for (const char* doCarregador :
             {"trying file=", "find library=", "search cache=", "calling init:", "dravik_sonda inicio"})
            EXPECT_FALSE(registro.contains(doCarregador)) << registro.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Pastas, Busca, ::testing::ValuesIn(kCasos),
                         [](const ::testing::TestParamInfo<Caso>& i) {
                             return jornada::NomeDeLinha(i.param.caso);
                         });

// Six module packages alike sharing a library whose initialiser starts a service thread and whose
// finaliser joins it, each asking that service at the scan: each loads at the first start and at the
// one with the verdicts kept, and neither waits for a probe's time.
TEST_F(Partidas, SixPackagesSharingALibraryWithAServiceThreadLoadAtEveryStart) {
    const QString modulos = ProgramaSem(QStringLiteral("Modulos"), QStringLiteral("Servico1.so"));
    const QString junto = QFileInfo(QFileInfo(modulos).path()).canonicalFilePath();
    ASSERT_TRUE(QDir().mkpath(junto + QStringLiteral("/lib")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_SERVICOS "/lib/libdravik_teste_servico.so"),
                            junto + QStringLiteral("/lib/libdravik_teste_servico.so")));
    QStringList pacotes;
    for (int n = 1; n <= 6; ++n) {
        pacotes << QStringLiteral("Servico%1.so").arg(n);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(DRAVIK_SERVICOS "/") + pacotes.back(), junto + u'/' + pacotes.back()));
    }
    // A package whose service was ended by another's finalisers waits out the probe's whole time:
    // one far longer than any start of a loaded machine tells that wait from a slow start.
    constexpr int kTempo = 100000;
    QProcessEnvironment ambiente;
    ambiente.insert(QLatin1String(kTempoSonda), QString::number(kTempo));
    for (const char* passo : {"the first start", "a start with the verdicts kept"}) {
        SCOPED_TRACE(passo);
        const Partida r =
            Partir(QStringLiteral("Modulos"), pacotes.join(u','), QStringLiteral("MQTT.so"), false, ambiente);
        EXPECT_EQ(r.estado, 0) << r.saida.toStdString();
        EXPECT_LT(r.ms, kTempo) << r.saida.toStdString();
    }
}

// Every start under a library search of 45 long folders (LD_LIBRARY_PATH), each folder there: the
// verdicts kept at the first start rest on every place the loader tried in each (past 64 KiB for a
// package needing libraries of the system), and the next start,
// with the verdicts kept, starts no probe. The probe is the installation's, started through a script
// that notes each start.
TEST_F(Partidas, UnderALibrarySearchOfManyLongFoldersAStartWithTheVerdictsKeptStartsNoProbe) {
    QStringList pastas;
    for (int n = 0; n < 45; ++n) {
        pastas << raiz.path() + QStringLiteral("/bibliotecas/") + QString(240, u'b') +
                      QStringLiteral("-%1").arg(n);
        ASSERT_TRUE(QDir().mkpath(pastas.back()));
    }
    const QString partidas = raiz.path() + QStringLiteral("/partidas-da-sonda");
    const QString sonda = raiz.path() + QStringLiteral("/sonda-contada");
    {
        QFile f(sonda);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho partida >> '" + QFile::encodeName(partidas) + "'\nexec '" +
                QFile::encodeName(programa) + "/dravik_sonda' \"$@\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(sonda, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // A cache folder of its own: the installation's packages are judged by other journeys too, each
    // with its probe and environment, and their verdicts are kept by the package's path.
    const QString cache = raiz.path() + QStringLiteral("/cache");
    QProcessEnvironment ambiente;
    ambiente.insert(QStringLiteral("LD_LIBRARY_PATH"), pastas.join(u':'));
    ambiente.insert(QLatin1String(kCache), cache);
    const auto Partidas = [&partidas] {
        QFile f(partidas);
        return f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
    };
    for (const auto& [passo, sondas] :
         {std::pair{"the first start", 1}, std::pair{"a start with the verdicts kept", 1}}) {
        SCOPED_TRACE(passo);
        const Partida r = Partir(QStringLiteral("Modulos"), QStringLiteral("MQTT.so"),
                                 QStringLiteral("TLOG.so"), false, ambiente, {}, sonda);
        EXPECT_EQ(r.estado, 0) << r.saida.toStdString();
        EXPECT_EQ(Partidas(), sondas);
    }
    // The kept verdict of a package needing a library of the system names each folder's places.
    qint64 maior = 0;
    QByteArray comMaisPastas;
    for (const QFileInfo& v : QDir(cache + QStringLiteral("/Dravik/pacotes")).entryInfoList(QDir::Files)) {
        QFile f(v.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray lido = f.readAll();
        if (lido.contains(QFile::encodeName(pastas.back())) && v.size() > maior) {
            maior = v.size();
            comMaisPastas = lido;
        }
    }
    for (const QString& p : pastas)
        EXPECT_TRUE(comMaisPastas.contains('\n' + QFile::encodeName(p) + "/x86_64 \n")) << p.toStdString();
    // Past what older verdicts were read to: what is written is read.
    EXPECT_GT(maior, 64 * 1024);
    std::cout << "the largest verdict naming the folders: " << maior << " bytes\n";
}

// A package that ends a start in its start code, while a file of its own lies beside it (nothing the
// loader reads): a module whose initialiser dies; the sample's controller model dying in a call the
// program makes of it when the sample opens, after which a start opens no group (that start loads
// the model not, and the next start that does is still told); a module that sends its own process
// SIGTERM in its load. Starts without the file load the package; the first start with it ends in it;
// every start after that with the file shows the window and one box naming the package, and ends with
// 0 (one killed while the box waits is not taken for an end in the package); the file gone, the next
// start loads it with no box; back, its box again. No start ends in the same package twice.
TEST_F(Partidas, APackageThatEndedAStartIsLeftOutWithItsBoxUntilItsCauseIsGone) {
    // A cache folder of its own: what this journey's starts leave is theirs.
    QProcessEnvironment ambiente;
    ambiente.insert(QLatin1String(kCache), raiz.path() + QStringLiteral("/cache"));
    enum class Fim { Zero, Sinal };
    struct Passo {
        const char* passo;
        bool arquivo;
        bool caixa;
        Fim fim;
        bool morrerNaCaixa = false; // killed while its box waits: an end that is no package's
        bool semGrupo = false;      // opens no group
    };
    const struct {
        const char* caso;
        QString pasta, pacote, de, outro, arquivo;
        std::vector<Passo> passos;
    } casos[] = {
        {"a module dies in its initialiser",
         QStringLiteral("Modulos"),
         QStringLiteral("MorreSe.so"),
         QStringLiteral(DRAVIK_PACOTE_MORRE_SE),
         QStringLiteral("MQTT.so"),
         QStringLiteral(".morre"),
         {{"the first start", false, false, Fim::Zero},
          {"a start with the verdict kept", false, false, Fim::Zero},
          {"its file there: the start may end in its load", true, false, Fim::Sinal},
          {"the next start", true, true, Fim::Zero},
          {"the start after, killed while the box waits", true, true, Fim::Sinal, true},
          {"its file gone", false, false, Fim::Zero},
          {"its file back", true, true, Fim::Zero}}},
        {"the model dies in _ConfigSize",
         QStringLiteral("Equipamentos"),
         QStringLiteral("Vesna.so"),
         QStringLiteral(DRAVIK_EQUIP_MORRE_SE),
         QStringLiteral("PelinA.so"),
         QStringLiteral("._ConfigSize"),
         {{"the first start", false, false, Fim::Zero},
          {"a start with the verdict kept", false, false, Fim::Zero},
          {"its file there: the start ends as the sample opens", true, false, Fim::Sinal},
          {"a start with no group", true, false, Fim::Zero, false, true},
          {"a start on the sample", true, true, Fim::Zero},
          {"the start after", true, true, Fim::Zero},
          {"its file gone", false, false, Fim::Zero}}},
        {"a module sends its process SIGTERM",
         QStringLiteral("Modulos"),
         QStringLiteral("TerminaSe.so"),
         QStringLiteral(DRAVIK_PACOTE_TERMINA_SE),
         QStringLiteral("MQTT.so"),
         QStringLiteral(".termina"),
         {{"the first start", false, false, Fim::Zero},
          {"a start with the verdict kept", false, false, Fim::Zero},
          {"its file there: the start ends by its signal", true, false, Fim::Sinal},
          {"the next start", true, true, Fim::Zero},
          {"the start after", true, true, Fim::Zero},
          {"its file gone", false, false, Fim::Zero}}},
    };
    // Each case over the installation as it is, not over the last case's folder.
    const QString instalacao = programa;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        programa = instalacao;
        const QString caminho = ProgramaSem(c.pasta, c.pacote);
        ASSERT_TRUE(QFile::copy(c.de, caminho));
        const QString arquivo = caminho + c.arquivo;
        for (const Passo& p : c.passos) {
            SCOPED_TRACE(p.passo);
            if (p.arquivo) {
                QFile f(arquivo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            } else {
                QFile::remove(arquivo);
            }
            QProcessEnvironment ambientePasso = ambiente;
            if (p.morrerNaCaixa)
                ambientePasso.insert(QLatin1String(kMorrerNaCaixa), QStringLiteral("1"));
            if (p.semGrupo)
                ambientePasso.insert(QLatin1String(kSemGrupo), QStringLiteral("1"));
            const Partida r = Partir(c.pasta, c.pacote, c.outro, p.caixa, ambientePasso);
            if (p.fim == Fim::Zero) {
                EXPECT_EQ(r.estado, 0) << r.saida.toStdString();
            } else {
                EXPECT_NE(r.estado, 0) << r.saida.toStdString();
            }
        }
    }
}

// One start, as the journeys above ask it (kPasso): the program started on the sample over that
// program folder; the package's box, one, naming it with its reason, when asked for; the other
// package of its folder in the About box, and the packages (names apart by commas) there only when
// they loaded; then closed.
class BuscaPartida : public Jornada {};

TEST_F(BuscaPartida, DISABLED_UmaPartida) {
    const QStringList passo = QString::fromLocal8Bit(qgetenv(kPasso)).split(u'\n');
    ASSERT_EQ(passo.size(), 6);
    programa = passo[0];
    DefinirPastaPrograma(programa);
    if (!passo[5].isEmpty())
        DefinirSondaPacotes(passo[5]);
    if (const QByteArray cache = qgetenv(kCache); !cache.isEmpty())
        qputenv("XDG_CACHE_HOME", cache);
    const QString &pasta = passo[1], &outro = passo[3];
    const QStringList pacotes = passo[2].split(u',');
    const QString& pacote = pacotes[0];
    const bool caixa = passo[4] == QLatin1String("1");
    if (const int tempo = qEnvironmentVariableIntValue(kTempoSonda); tempo > 0)
        DefinirTempoSondaPacotes(std::chrono::milliseconds(tempo));
    QStringList ditos;
    const bool morrer = qEnvironmentVariableIsSet(kMorrerNaCaixa);
    if (caixa)
        Responder(pacote, [&ditos, morrer](QWidget* m) {
            ditos << jornada::TextoDe(m);
            if (morrer)
                ::raise(SIGKILL);
            Ok(m);
        });
    if (qEnvironmentVariableIsSet(kSemGrupo)) {
        TMainForm& w = Iniciar();
        Esperar([] { return false; }, 500);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(Sair());
        return;
    }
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
    for (const QString& p : pacotes)
        EXPECT_EQ(linhas.contains(p), !caixa) << p.toStdString() << ": " << linhas.join(u',').toStdString();
    EXPECT_TRUE(Sair());
}

} // namespace
