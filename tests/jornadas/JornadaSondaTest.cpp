// The installation as users meet it when something around the packages is wrong: no package
// probe, a probe that cannot run, a FIFO or a folder under a package's name, a package rewritten
// between its probe and its load, a package whose load never ends. Each is said once, with its
// reason, and the program starts on the sample group with the others.

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <utility>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTreeWidget>

#include "ArquivoXml.h"
#include "Caminhos.h"
#include "Jornada.h"
#include "PacoteDanificado.h"
#include "PacotesCarregados.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

using jornada::Jornada;
using namespace std::chrono_literals;

void Ok(QWidget* m) {
    if (QAbstractButton* b = jornada::BotaoEm(m, QStringLiteral("OK")))
        b->click();
    else if (auto* d = qobject_cast<QDialog*>(m))
        d->done(QDialog::Accepted);
}

class Sonda : public Jornada {
protected:
    void TearDown() override {
        Jornada::TearDown();
        DefinirSondaPacotes(QString());
        DefinirAntesDaCargaDePacote({});
        DefinirTempoSondaPacotes(20s);
        if (!cacheDasJornadas_.isNull())
            qputenv("XDG_CACHE_HOME", cacheDasJornadas_);
    }

    // The verdicts kept in a cache of this journey's own, begun as a copy of the journeys' one: what
    // a shorter probe time judges here (a slow machine's package timed out) is not kept for them.
    void CacheProprio() {
        cacheDasJornadas_ = qgetenv("XDG_CACHE_HOME");
        const QString de = QString::fromLocal8Bit(cacheDasJornadas_) + QStringLiteral("/Dravik/pacotes");
        const QString para = raiz.path() + QStringLiteral("/cache");
        ASSERT_TRUE(QDir().mkpath(para + QStringLiteral("/Dravik/pacotes")));
        // The verdicts only: the marks there are the runs' that share it, some still going.
        for (const QFileInfo& v : QDir(de).entryInfoList(QDir::Files))
            if (!v.fileName().startsWith(QLatin1String("carga.")))
                QFile::copy(v.filePath(), para + QStringLiteral("/Dravik/pacotes/") + v.fileName());
        qputenv("XDG_CACHE_HOME", QFile::encodeName(para));
    }

    // Started on the sample: the boxes holding `contem` answered and their texts kept (none looked
    // for when `contem` is empty); the sample's own note on a module it runs whose package is
    // missing answered too.
    QStringList IniciarDizendo(const QString& contem, const char* modulo = nullptr) {
        QStringList ditos;
        if (!contem.isEmpty())
            Responder(contem, [&ditos](QWidget* m) {
                ditos << jornada::TextoDe(m);
                Ok(m);
            });
        if (modulo != nullptr)
            Responder(TextoF(textos::kModuloNaoEncontrado, {QLatin1String(modulo)}), Ok);
        // A second start opens the same copy of the sample.
        TMainForm& w = grupoAmostra.isEmpty() ? IniciarNaAmostra() : Iniciar({grupoAmostra});
        EXPECT_TRUE(Respondido());
        // Whatever else the start does with the packages comes in this while; a second box would be
        // noted as unanswered.
        Esperar([] { return false; }, 500);
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Amostra - Dravik"));
        return ditos;
    }

private:
protected:
    // The About box's rows; a box it raises is noted as unanswered.
    QStringList LinhasDoSobreSemCaixas() {
        const QStringList linhas = LinhasDoSobre();
        EXPECT_TRUE(inesperados.isEmpty()) << inesperados.join(QStringLiteral("\n---\n")).toStdString();
        return linhas;
    }
    QByteArray cacheDasJornadas_;
};

// No probe, or one that cannot run (not executable, or holding no program): one box names it and
// says what that means, in the program's words; every package
// loads on the file checks, the program's own libraries in the About box too.
TEST_F(Sonda, WithoutAProbeOneBoxNamesItAndThePackagesLoad) {
    const QString copia = raiz.path() + QStringLiteral("/sonda/dravik_sonda");
    ASSERT_TRUE(QDir().mkpath(raiz.path() + QStringLiteral("/sonda")));
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/dravik_sonda"), copia));
    ASSERT_TRUE(QFile::setPermissions(copia, QFile::ReadOwner | QFile::WriteOwner));
    // A file one may run that holds no program.
    const QString texto = raiz.path() + QStringLiteral("/sonda/dravik_sonda_texto");
    {
        QFile f(texto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("isto não é um programa\n");
    }
    ASSERT_TRUE(QFile::setPermissions(texto, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct {
        const char* caso;
        QString sonda;
        QString motivo;
    } casos[] = {
        {"no probe", raiz.path() + QStringLiteral("/nada/dravik_sonda"), QStringLiteral("não existe")},
        {"a probe that is not executable", copia, QStringLiteral("não é um programa executável")},
        {"a probe that holds no program", texto, MotivoDoSistema(ENOEXEC)},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Packages this test program loads for the first time, as a new run loads them all.
        ProgramaSem(QStringLiteral("Interfaces"), QString(), true);
        DefinirSondaPacotes(c.sonda);
        const QStringList ditos = IniciarDizendo(QStringLiteral("verificador de pacotes"));
        ASSERT_EQ(ditos.size(), 1);
        EXPECT_TRUE(ditos[0].contains(c.sonda + QStringLiteral(": ") + c.motivo)) << ditos[0].toStdString();
        EXPECT_FALSE(ditos[0].contains(QStringLiteral("Erro do sistema número"))) << ditos[0].toStdString();
        const QStringList linhas = LinhasDoSobreSemCaixas();
        for (const char* nome :
             {"KyCompiler", "KyLinker", "KyVMProtocol", "MQTT.so", "GatewayModbusTcp.so", "Vesna.so"})
            EXPECT_TRUE(linhas.contains(QLatin1String(nome)))
                << nome << ": " << linhas.join(u',').toStdString();
        EXPECT_TRUE(Sair());
    }
}

// A probe with no temporary folder for the loader's log (each made read-only in a mount namespace of
// the probe's own, where one can be made): one box says so, with the system's reason, and the program
// starts with every package.
TEST_F(Sonda, WithNoFolderForTheLoadersLogOneBoxSaysSoAndThePackagesLoad) {
    ASSERT_NO_FATAL_FAILURE(CacheProprio());
    const QString sonda = raiz.path() + QStringLiteral("/sonda-sem-registro");
    {
        QFile f(sonda);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec unshare --mount -- sh -c 'unset TMPDIR; for d in /tmp /dev/shm /var/tmp; do "
                "[ -d $d ] || continue; mount --bind $d $d && mount -o remount,bind,ro $d || exit 99; done; "
                "exec \"$0\" \"$@\"' '" +
                QFile::encodeName(programa) + "/dravik_sonda' \"$@\"\n");
    }
    ASSERT_TRUE(QFile::setPermissions(sonda, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcess ensaio;
    ensaio.start(QStringLiteral("unshare"),
                 {QStringLiteral("--mount"), QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"),
                  QStringLiteral("mount --bind /tmp /tmp")});
    if (!ensaio.waitForFinished(20000) || ensaio.exitStatus() != QProcess::NormalExit ||
        ensaio.exitCode() != 0)
        GTEST_SKIP() << "no mount namespace of the test's own can be made here";
    // Packages this test program loads for the first time, as a new run loads them all.
    ProgramaSem(QStringLiteral("Interfaces"), QString(), true);
    DefinirSondaPacotes(sonda);
    const QStringList ditos = IniciarDizendo(QStringLiteral("registro do carregador"));
    ASSERT_EQ(ditos.size(), 1);
    EXPECT_TRUE(ditos[0].contains(QStringLiteral("(Sistema de arquivos somente leitura)")))
        << ditos[0].toStdString();
    const QStringList linhas = LinhasDoSobreSemCaixas();
    for (const char* nome : {"MQTT.so", "GatewayModbusTcp.so", "Vesna.so"})
        EXPECT_TRUE(linhas.contains(QLatin1String(nome))) << nome << ": " << linhas.join(u',').toStdString();
    EXPECT_TRUE(Sair());
}

// Something under a package's name that is no loadable package, a package rewritten in place
// (to its old size and times) between its probe and its load, or a module package that answers no
// module id: one box names the file with its reason, and the program starts with the others.
struct Instalacao {
    const char* caso;
    const char* pasta;
    const char* pacote;
    const char* motivo;
    const char* modulo; // the sample runs that module: its note on the missing package comes too
    // Makes it at `caminho`; the installation's package of that name is `original`.
    std::function<void(const QString& caminho, const QString& original)> fazer;
};

void PrintTo(const Instalacao& i, std::ostream* os) {
    *os << i.caso << " at " << i.pasta << '/' << i.pacote;
}

void Fila(const QString& caminho, const QString&) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0);
}

void Pasta(const QString& caminho, const QString&) {
    ASSERT_TRUE(QDir().mkdir(caminho));
}

// A whole copy, rewritten in place with garbage in its relocations right before the program loads
// it: after its probe, same inode and size, its times put back.
void ReescritoAposSonda(const QString& caminho, const QString& original) {
    ASSERT_TRUE(QFile::copy(original, caminho));
    DefinirAntesDaCargaDePacote([caminho, feito = false](const QString& arquivo) mutable {
        if (arquivo != caminho || std::exchange(feito, true))
            return;
        const QString danificado = caminho + QStringLiteral(".danificado");
        ASSERT_TRUE(teste::DanificarPacote(caminho, danificado, teste::Dano::RelocacoesComLixo));
        QFile f(danificado);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        f.close();
        QFile::remove(danificado);
        const QByteArray nome = QFile::encodeName(caminho);
        struct stat antes {};
        ASSERT_EQ(::stat(nome.constData(), &antes), 0);
        ASSERT_EQ(bytes.size(), antes.st_size);
        const int fd = ::open(nome.constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), 0), bytes.size());
        ::close(fd);
        const timespec tempos[2] = {antes.st_atim, antes.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, nome.constData(), tempos, 0), 0);
    });
}

// A module package whose _ModuleInfo answers no module id, under the name of one of the installation.
void SemId(const QString& caminho, const QString&) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_PACOTE_SEM_ID), caminho));
}

const Instalacao kInstalacoes[] = {
    {"a FIFO", "Modulos", "MQTT.so", "não é um arquivo comum", "mqtt", Fila},
    {"a FIFO", "Interfaces", "GatewayModbusTcp.so", "não é um arquivo comum", nullptr, Fila},
    {"a FIFO", "Equipamentos", "Vesna.so", "não é um arquivo comum", nullptr, Fila},
    {"a folder", "Modulos", "MQTT.so", "não é um arquivo comum", "mqtt", Pasta},
    {"a folder", "Interfaces", "GatewayModbusTcp.so", "não é um arquivo comum", nullptr, Pasta},
    {"a folder", "Equipamentos", "Vesna.so", "não é um arquivo comum", nullptr, Pasta},
    {"a rewrite in place after the probe", "Modulos", "MQTT.so",
     "o arquivo mudou depois de verificado e não foi carregado", "mqtt", ReescritoAposSonda},
    {"a rewrite in place after the probe", "Interfaces", "GatewayModbusTcp.so",
     "o arquivo mudou depois de verificado e não foi carregado", nullptr, ReescritoAposSonda},
    {"a module with no id", "Modulos", "MQTT.so", "_ModuleInfo não deu um id de módulo válido", "mqtt",
     SemId},
};

class SondaInstalacao : public Sonda, public ::testing::WithParamInterface<Instalacao> {};

TEST_P(SondaInstalacao, OneBoxNamesTheFileWithItsReasonAndTheProgramStarts) {
    const Instalacao& i = GetParam();
    const QString pasta = QLatin1String(i.pasta);
    const QString pacote = QLatin1String(i.pacote);
    const QString original = programa + u'/' + pasta + u'/' + pacote;
    const QString caminho = ProgramaSem(pasta, pacote);
    i.fazer(caminho, original);
    const QStringList ditos = IniciarDizendo(pacote, i.modulo);
    ASSERT_EQ(ditos.size(), 1);
    EXPECT_TRUE(ditos[0].contains(MensagemDoCarregador(pasta, pacote) + u'\n' + pacote +
                                  QStringLiteral(": ") + QString::fromUtf8(i.motivo)))
        << ditos[0].toStdString();
    EXPECT_TRUE(Sair());
}

INSTANTIATE_TEST_SUITE_P(Faltas, SondaInstalacao, ::testing::ValuesIn(kInstalacoes),
                         [](const ::testing::TestParamInfo<Instalacao>& i) {
                             return jornada::NomeDeLinha(std::string(i.param.caso) + "_" + i.param.pasta);
                         });

// A module package whose load never ends, or whose finaliser never does: each start waits for the
// probe's time once, no more, and says the load, or the close, timed out: a time-out is no verdict
// on the file, so the next start judges it again. One that waits only while a file of its own lies
// beside it is said timed out while the file is there, and loads at the next start once it is gone.
struct Demora {
    const char* caso;
    const char* pacote;
    const char* motivo;
    bool umaVez = false; // slow only while "Lento.so.demora" lies beside it: at the first start
};

void PrintTo(const Demora& d, std::ostream* os) {
    *os << d.caso;
}

class SondaDemora : public Sonda, public ::testing::WithParamInterface<Demora> {};

TEST_P(SondaDemora, AHangingPackageCostsEachStartOneTimeOutAndLoadsOnceItsCauseIsGone) {
    // Well above a start's own time, which a start that waits must stay under once it is added.
    constexpr auto kTempo = 8s;
    const qint64 tempo = std::chrono::milliseconds(kTempo).count();
    const Demora& d = GetParam();
    ASSERT_NO_FATAL_FAILURE(CacheProprio());
    DefinirTempoSondaPacotes(kTempo);
    const QString caminho = ProgramaSem(QStringLiteral("Modulos"), QStringLiteral("Lento.so"));
    // A start's own time on this machine now, without the package: what a start that waits once
    // adds a time-out to.
    QElapsedTimer relogio;
    relogio.start();
    (void)IniciarDizendo(QString());
    const qint64 base = relogio.elapsed();
    EXPECT_TRUE(Sair());
    EsquecerVereditosDaExecucao();
    ASSERT_TRUE(QFile::copy(QString::fromUtf8(d.pacote), caminho));
    const QString esperado = MensagemDoCarregador(QStringLiteral("Modulos"), QStringLiteral("Lento.so")) +
                             QStringLiteral("\nLento.so: ") + QString::fromUtf8(d.motivo);
    if (d.umaVez) {
        QFile f(caminho + QStringLiteral(".demora"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (int partida = 0; partida < 2; ++partida) {
        SCOPED_TRACE(partida == 0 ? "the first start" : "the next start");
        const bool caixa = !d.umaVez || partida == 0;
        relogio.restart();
        const QStringList ditos = IniciarDizendo(caixa ? QStringLiteral("Lento.so") : QString());
        const qint64 ms = relogio.elapsed();
        if (caixa) {
            ASSERT_EQ(ditos.size(), 1);
            EXPECT_TRUE(ditos[0].contains(esperado)) << ditos[0].toStdString();
            EXPECT_GE(ms, tempo);
            EXPECT_LT(ms, base + tempo + tempo / 2) << "the start waited for more than one time-out";
        } else {
            EXPECT_TRUE(ditos.isEmpty()) << ditos.join(u'\n').toStdString();
            EXPECT_LT(ms, base + tempo / 2) << "the start waited for a package that loads at once";
            EXPECT_TRUE(LinhasDoSobreSemCaixas().contains(QStringLiteral("Lento.so")));
        }
        EXPECT_TRUE(Sair());
        // The next start is a new run: it has only what was kept.
        EsquecerVereditosDaExecucao();
        QFile::remove(caminho + QStringLiteral(".demora"));
    }
}

const Demora kDemoras[] = {
    {"its load", DRAVIK_PACOTE_DEMORADO, "o pacote não terminou de carregar em 8 s"},
    {"its finaliser", DRAVIK_PACOTE_FIM_SEM_FIM, "o pacote não terminou de fechar em 8 s"},
    {"its load while a file of its own lies beside it", DRAVIK_PACOTE_DEMORADO_SE,
     "o pacote não terminou de carregar em 8 s", true},
};

INSTANTIATE_TEST_SUITE_P(Demoras, SondaDemora, ::testing::ValuesIn(kDemoras),
                         [](const ::testing::TestParamInfo<Demora>& i) {
                             return jornada::NomeDeLinha(i.param.caso);
                         });

// The objects of a global scope as the loader reports it (LD_DEBUG=scopes): the "scope 0" of the
// last listing of `objeto`'s scopes, then what dlopen adds to the global scope; the program first.
// Real paths, in the loader's order.
QStringList EscopoRelatado(const QByteArray& registro, const QByteArray& objeto) {
    QStringList escopo;
    const QList<QByteArray> linhas = registro.split('\n');
    qsizetype i = 0;
    for (qsizetype j = 0; j < linhas.size(); ++j)
        if (linhas[j].contains("\tobject=" + objeto + " ["))
            i = j;
    bool achado = false;
    for (; i < linhas.size(); ++i) {
        const QByteArray& l = linhas[i];
        QByteArrayList objetos;
        if (!achado && l.contains("\t scope 0:")) {
            achado = true;
            objetos = l.mid(l.indexOf("scope 0:") + 8).simplified().split(' ');
        } else if (achado && l.contains("\tadd ") && l.endsWith("to global scope")) {
            objetos = {l.mid(l.indexOf("\tadd ") + 5).split(' ').value(0)};
        }
        for (const QByteArray& o : objetos)
            if (!o.isEmpty())
                escopo << QFileInfo(QFile::decodeName(o)).canonicalFilePath();
    }
    return escopo;
}

// The probe's workers see the program's global scope, no more and no fewer, as the loader itself
// reports the two: this program's when it loads a package (run again under LD_DEBUG=scopes), and the
// probe's server's, from which every worker is forked, once it has taken the list this program
// tells it: the same objects in the same order, the loader itself apart.
TEST_F(Sonda, AWorkersGlobalScopeIsTheProgramsInItsOrderAsTheLoaderReportsThem) {
    const QString registro = raiz.path() + QStringLiteral("/programa");
    QProcess programa;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("scopes"));
    env.insert(QStringLiteral("LD_DEBUG_OUTPUT"), registro);
    programa.setProcessEnvironment(env);
    programa.setStandardErrorFile(QProcess::nullDevice());
    programa.start(QCoreApplication::applicationFilePath(),
                   {QStringLiteral("--gtest_filter=SondaEscopo.DISABLED_UmPacote"),
                    QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(programa.waitForStarted(10000));
    const qint64 pid = programa.processId();
    ASSERT_TRUE(programa.waitForFinished(120000));
    // The list the program tells its probe, one a line.
    QStringList lista;
    for (const QByteArray& l : programa.readAllStandardOutput().split('\n'))
        if (l.startsWith("escopo: "))
            lista << QFile::decodeName(l.mid(8));
    ASSERT_FALSE(lista.isEmpty());
    QFile log(registro + u'.' + QString::number(pid));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QStringList doPrograma = EscopoRelatado(log.readAll(), DRAVIK_PACOTE_APOIADO);

    QProcess sonda;
    QProcessEnvironment envSonda = QProcessEnvironment::systemEnvironment();
    envSonda.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("scopes"));
    envSonda.remove(QStringLiteral("LD_DEBUG_OUTPUT"));
    sonda.setProcessEnvironment(envSonda);
    sonda.start(QCoreApplication::applicationDirPath() + QStringLiteral("/dravik_sonda"),
                {QStringLiteral("--servidor")});
    ASSERT_TRUE(sonda.waitForStarted(10000));
    // As the program starts its probe: its scope first, then the question to a worker, which comes
    // once the scope is taken.
    QByteArray pedido = "escopo";
    for (const QString& b : lista)
        pedido += ' ' + QFile::encodeName(b).toPercentEncoding("/");
    sonda.write(pedido + "\n0 60000 ?escopo\n");
    QByteArray resposta;
    for (int i = 0; i < 60 && !(resposta.contains("0 escopo") && resposta.endsWith('\n')) &&
                    sonda.state() == QProcess::Running;
         ++i) {
        sonda.waitForReadyRead(1000);
        resposta += sonda.readAllStandardOutput();
    }
    sonda.closeWriteChannel();
    if (!sonda.waitForFinished(30000)) {
        sonda.kill();
        sonda.waitForFinished(5000);
    }
    // Its first line says it runs.
    ASSERT_TRUE(resposta.startsWith("pronto\n0 escopo")) << resposta.toStdString();
    const QStringList daSonda = EscopoRelatado(
        sonda.readAllStandardError(),
        QFile::encodeName(QCoreApplication::applicationDirPath() + QStringLiteral("/dravik_sonda")));
    ASSERT_FALSE(doPrograma.isEmpty());
    ASSERT_FALSE(daSonda.isEmpty());
    // The loader itself, which defines none of the others' symbols, is the one object placed
    // elsewhere: the worker's loader puts it after the others.
    Dl_info onde{};
    ASSERT_NE(::dladdr(&_r_debug, &onde), 0);
    const QString carregador = QFileInfo(QFile::decodeName(onde.dli_fname)).canonicalFilePath();
    QStringList a = doPrograma.mid(1), b = daSonda.mid(1);
    EXPECT_TRUE(a.removeAll(carregador) == 1 && b.removeAll(carregador) == 1) << carregador.toStdString();
    EXPECT_EQ(b, a) << "program: " << a.join(u' ').toStdString()
                    << "\nworker: " << b.join(u' ').toStdString();
}

// This program as the test above runs it again: the list it tells its probe, then one package
// loaded as a package is, to itself.
TEST(SondaEscopo, DISABLED_UmPacote) {
    for (const QString& b : BibliotecasDoEscopoGlobal())
        std::printf("escopo: %s\n", QFile::encodeName(b).constData());
    std::fflush(stdout);
    void* pacote = ::dlopen(DRAVIK_PACOTE_APOIADO, RTLD_NOW | RTLD_LOCAL);
    EXPECT_NE(pacote, nullptr) << ::dlerror();
}

} // namespace
