#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string_view>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "Ajudantes.h"
#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"
#include "DiscoProprio.h"
#include "ExportacaoPacote.h"
#include "PacoteDanificado.h"
#include "PacotesCarregados.h"

namespace {

using namespace std::chrono_literals;

// The user's cache folder pointed at one of the test's own.
class PacotesCarregadosTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        anterior = qgetenv("XDG_CACHE_HOME");
        qputenv("XDG_CACHE_HOME", (tmp.path() + "/cache").toUtf8());
        QDir().mkpath(tmp.path() + "/pacotes");
    }
    void TearDown() override {
        qputenv("XDG_CACHE_HOME", anterior);
        DefinirTempoSondaPacotes(20s);
        DefinirAntesDaCargaDePacote({});
        DefinirSondaPacotes(QString());
    }
    QTemporaryDir tmp;
    QByteArray anterior;
};

// The probe's verdict is kept in the user's cache folder, nothing is written beside the package
// nor over what the program did not write there, and a package rewritten in place since is judged
// again.
TEST_F(PacotesCarregadosTest, VerdictsAreKeptInTheUsersCacheAndAChangedPackageIsJudgedAgain) {
    const QString inteiro = PastaFixtures("Modulos") + "/ModBit1.so";
    const QString pacote = tmp.path() + "/pacotes/Trocado.so";
    ASSERT_TRUE(QFile::copy(PastaFixtures("ModulosInicio") + "/ModInicioMORRE.so", pacote));
    QString erro;
    EXPECT_EQ(CarregarPacote(pacote, &erro), nullptr);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(QDir(tmp.path() + "/pacotes").entryList(QDir::Files), QStringList{"Trocado.so"});
    // Beside the run's own marks' file.
    const QStringList lembrados = QDir(tmp.path() + "/cache/Dravik/pacotes")
                                      .entryList(QDir::Files)
                                      .filter(QRegularExpression("^(?!carga\\.)"));
    ASSERT_EQ(lembrados.size(), 1);
    EXPECT_TRUE(LerArquivo(tmp.path() + "/cache/Dravik/pacotes/" + lembrados[0]).contains("Trocado.so"));

    // What stands in a verdict's place and is no small regular file is no verdict: the package is
    // judged, and nothing waits on it.
    const QString outro = tmp.path() + "/pacotes/Outro.so";
    ASSERT_TRUE(QFile::copy(inteiro, outro));
    const QString seu = tmp.path() + "/cache/Dravik/pacotes/" +
                        QCryptographicHash::hash(QFile::encodeName(QFileInfo(outro).canonicalFilePath()),
                                                 QCryptographicHash::Sha1)
                            .toHex();
    ASSERT_EQ(::mkfifo(QFile::encodeName(seu).constData(), 0600), 0);
    ASSERT_NE(CarregarPacote(outro, &erro), nullptr) << erro.toStdString();
    // Nor is a file the program did not write, which stays as it is: the verdict is not kept.
    const QString terceiro = tmp.path() + "/pacotes/Terceiro.so";
    ASSERT_TRUE(QFile::copy(inteiro, terceiro));
    const QString alheio =
        tmp.path() + "/cache/Dravik/pacotes/" +
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(terceiro).canonicalFilePath()),
                                 QCryptographicHash::Sha1)
            .toHex();
    EscreverArquivo(alheio, "de outro programa\n");
    ASSERT_NE(CarregarPacote(terceiro, &erro), nullptr) << erro.toStdString();
    EXPECT_EQ(LerArquivo(alheio), "de outro programa\n");

    // Same path, same inode, whole again.
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(LerArquivo(inteiro));
    f.close();
    QLibrary* lib = CarregarPacote(pacote, &erro);
    ASSERT_NE(lib, nullptr) << erro.toStdString();
    EXPECT_NE(lib->resolve("_ModuleInfo"), nullptr);
}

// Whole tables, but the package's own initialiser dies, ends its process or does not end, or an
// export the program calls at its start dies: refused, the slow one once the probe's time is up, and the
// program waits no longer than that. A time-out holds for its run only (a network, a lock, a cold disk
// pass): the same run does not wait for it again, the next one judges it again and waits one time-out,
// no more.
TEST_F(PacotesCarregadosTest, PackagesWhoseInitialiserOrStartExportsDieOrHangAreRefused) {
    DefinirTempoSondaPacotes(4000ms);
    const struct {
        const char* pacote;
        const char* motivo;
    } casos[] = {
        {"ModInicioMORRE.so", "o pacote derruba quem o carrega ("},
        {"ModInicioINFO.so", "o pacote derruba quem o carrega ("},
        // Ended with 0 by its own initialiser, it would end the program as well.
        {"ModInicioSAI.so", "o pacote derruba quem o carrega (código 0)"},
        {"ModInicioDEMORA.so", "o pacote não terminou de carregar em 4 s"},
    };
    for (const auto& c : casos)
        CopiarPacote("ModulosInicio", c.pacote, tmp.path() + "/pacotes");
    QElapsedTimer relogio;
    relogio.start();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.pacote);
        QString erro;
        EXPECT_EQ(CarregarPacote(tmp.path() + "/pacotes/" + c.pacote, &erro), nullptr);
        EXPECT_TRUE(erro.contains(QString::fromUtf8(c.motivo))) << erro.toStdString();
    }
    // All probed side by side, well before the slow one's minute is up.
    EXPECT_LT(relogio.elapsed(), 10000);
    // Asked again in this run it is not waited for again; in the next one, once.
    for (const bool novaExecucao : {false, true}) {
        SCOPED_TRACE(novaExecucao ? "next run" : "this run");
        if (novaExecucao)
            EsquecerVereditosDaExecucao();
        relogio.restart();
        QString erro;
        EXPECT_EQ(CarregarPacote(tmp.path() + "/pacotes/ModInicioDEMORA.so", &erro), nullptr);
        if (novaExecucao) {
            EXPECT_GE(relogio.elapsed(), 4000);
            EXPECT_LT(relogio.elapsed(), 8000);
        } else {
            EXPECT_LT(relogio.elapsed(), 2000);
        }
        EXPECT_EQ(erro, QString::fromUtf8("ModInicioDEMORA.so: o pacote não terminou de carregar em 4 s"));
    }
}

// What a run of its own, in a process forked from this one, wrote to its end of a pipe, and how that
// process ended: what one run loaded, the next has not.
struct Execucao {
    QString saida;
    int estado = 0;
};

Execucao EmOutroProcesso(const std::function<QString()>& corpo) {
    int tubo[2];
    if (::pipe(tubo) != 0)
        return {QStringLiteral("sem pipe"), -1};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(tubo[0]);
        const QByteArray saida = corpo().toUtf8();
        (void)!::write(tubo[1], saida.constData(), static_cast<std::size_t>(saida.size()));
        ::_exit(0);
    }
    ::close(tubo[1]);
    Execucao r;
    QByteArray lido;
    char bloco[1024];
    for (ssize_t n; (n = ::read(tubo[0], bloco, sizeof bloco)) > 0;)
        lido.append(bloco, n);
    ::close(tubo[0]);
    ::waitpid(pid, &r.estado, 0);
    r.saida = QString::fromUtf8(lido);
    return r;
}

// A package that brings a library of its own ("lib" beside it) is judged with it, and its kept
// verdict holds only while that library is as the probe saw it: replaced by one whose initialiser
// dies, or gone, the next run judges the package again and refuses it instead of dying with it;
// put back, it loads again.
TEST_F(PacotesCarregadosTest, AKeptVerdictRestsOnThePackagesOwnLibraries) {
    const QString pasta = tmp.path() + "/pacotes/proprio";
    const QString pacote = pasta + "/ModProprio.so";
    const QString biblioteca = pasta + "/lib/libdravik_teste_propria.so";
    CopiarPacote("ModulosProprios", "ModProprio.so", pasta);
    const auto Trocar = [&biblioteca](const char* de) {
        QFile::remove(biblioteca);
        if (de != nullptr)
            CopiarPacote(de, "libdravik_teste_propria.so", QFileInfo(biblioteca).path());
    };
    const struct {
        const char* caso;
        const char* biblioteca; // where the library put in place comes from; null: none
        const char* motivo;     // null: it loads
    } passos[] = {
        {"its own library whole", "ModulosProprios/lib", nullptr},
        {"then replaced by one whose initialiser dies", "ModulosProprios/lib-morre",
         "ModProprio.so: o pacote derruba quem o carrega ("},
        {"then gone", nullptr, "ModProprio.so: o carregador o recusa: "},
        {"then whole again", "ModulosProprios/lib", nullptr},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.caso);
        Trocar(p.biblioteca);
        const Execucao r = EmOutroProcesso([&pacote] {
            QString erro;
            return CarregarPacote(pacote, &erro) != nullptr ? QStringLiteral("carregado") : erro;
        });
        ASSERT_TRUE(WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0)
            << "the run died" << (WIFSIGNALED(r.estado) ? " with signal " : ", status ")
            << (WIFSIGNALED(r.estado) ? WTERMSIG(r.estado) : r.estado);
        if (p.motivo == nullptr)
            EXPECT_EQ(r.saida, QStringLiteral("carregado"));
        else
            EXPECT_TRUE(r.saida.startsWith(QString::fromUtf8(p.motivo))) << r.saida.toStdString();
        // The verdict kept names each library it rests on once.
        const QString veredito =
            tmp.path() + "/cache/Dravik/pacotes/" +
            QCryptographicHash::hash(QFile::encodeName(QFileInfo(pacote).canonicalFilePath()),
                                     QCryptographicHash::Sha1)
                .toHex();
        const QStringList linhas = QString::fromUtf8(LerArquivo(veredito)).split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(QSet<QString>(linhas.begin(), linhas.end()).size(), linhas.size())
            << linhas.join(u'|').toStdString();
    }
}

// A verdict kept as before it listed what the loader said the load rested on (no list, or the
// libraries and the folders searched before each, without their subfolders): a "loads" kept so for
// a package that dies is not trusted; the package is judged again, refused, and the run goes on.
TEST_F(PacotesCarregadosTest, AVerdictKeptWithoutTheFoldersSearchedIsJudgedAgain) {
    const QString pacote = tmp.path() + "/pacotes/Antigo.so";
    ASSERT_TRUE(QFile::copy(PastaFixtures("ModulosInicio") + "/ModInicioMORRE.so", pacote));
    const QString veredito =
        tmp.path() + "/cache/Dravik/pacotes/" +
        QCryptographicHash::hash(QFile::encodeName(QFileInfo(pacote).canonicalFilePath()),
                                 QCryptographicHash::Sha1)
            .toHex();
    const auto Carregar = [&pacote] {
        const Execucao r = EmOutroProcesso([&pacote] {
            QString erro;
            return CarregarPacote(pacote, &erro) != nullptr ? QStringLiteral("carregado") : erro;
        });
        EXPECT_TRUE(WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0) << "the run died: " << r.estado;
        return r.saida;
    };
    const QString primeira = Carregar();
    EXPECT_TRUE(primeira.startsWith("Antigo.so: o pacote derruba quem o carrega")) << primeira.toStdString();
    // The same package and judges, kept as "loads" the ways verdicts were kept before.
    const QStringList linhas = QString::fromUtf8(LerArquivo(veredito)).split(u'\n');
    ASSERT_GE(linhas.size(), 2);
    for (const char* antes : {"", "arquivos e buscas\n"}) {
        SCOPED_TRACE(antes);
        EscreverArquivo(veredito, (linhas[0] + "\n" + linhas[1] + "\ncarrega\n\n" + antes).toUtf8());
        const QString saida = Carregar();
        EXPECT_TRUE(saida.startsWith("Antigo.so: o pacote derruba quem o carrega")) << saida.toStdString();
    }
}

// What the probe says a verdict rests on is kept as the loader named it, and read back whole: a
// folder whose name is not UTF-8, a verdict of any size this code writes. A verdict the probe says
// holds for this run only (the load took the log away) is not kept. A folder the verdict rests on is
// no library: what comes and goes in it neither has the package judged again nor refuses it. The
// probe here is a script that answers each request as told and notes it.
TEST_F(PacotesCarregadosTest, WhatAVerdictRestsOnIsKeptAsTheProbeSaidIt) {
    const QString sonda = tmp.path() + "/sonda.sh";
    EscreverArquivo(sonda, "#!/bin/sh\n"
                           "read escopo\n"
                           "while read i ms caminho; do\n"
                           "  echo \"$caminho\" >> \"$DRAVIK_TESTE_PEDIDOS\"\n"
                           "  while IFS= read -r linha; do printf '%s %s\\n' \"$i\" \"$linha\"; done "
                           "< \"$DRAVIK_TESTE_RESPOSTAS\"\n"
                           "done\n");
    ASSERT_TRUE(QFile::setPermissions(sonda, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QByteArray base = QFile::encodeName(tmp.path());
    const QByteArray estranha = base + "/pasta\xe9";
    ASSERT_EQ(::mkdir(estranha.constData(), 0700), 0);
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/pasta"));
    QByteArray muitos;
    for (int i = 0; i < 3000; ++i)
        muitos += ' ' + (base + "/longe/pasta-de-bibliotecas-" + QByteArray::number(i) + "/libx.so.1")
                            .toPercentEncoding("/");
    const struct {
        const char* caso;
        QByteArray respostas;
        bool guardado;    // the next run asks the probe nothing
        QByteArray surge; // a file put there after that run: asked again unless null
        bool pergunta;    // the run after that asks the probe
    } casos[] = {
        {"a log the load took away", "incompleto\ncarrega\n", false, {}, true},
        {"a verdict far larger than 64 KiB", "arquivos" + muitos + "\ncarrega\n", true,
         base + "/longe/pasta-de-bibliotecas-2999/libx.so.1", true},
        {"a folder whose name is not UTF-8",
         "arquivos " + (estranha + "/libx.so.1").toPercentEncoding("/") + "\ncarrega\n", true,
         estranha + "/libx.so.1", true},
        {"a folder", "arquivos " + (base + "/pasta").toPercentEncoding("/") + "\ncarrega\n", true,
         base + "/pasta/outro-arquivo", false},
    };
    DefinirSondaPacotes(sonda);
    const QString pedidos = tmp.path() + "/pedidos";
    qputenv("DRAVIK_TESTE_PEDIDOS", QFile::encodeName(pedidos));
    qputenv("DRAVIK_TESTE_RESPOSTAS", QFile::encodeName(tmp.path() + "/respostas"));
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pacote = tmp.path() + "/pacotes/Caso" + QString::number(n++) + ".so";
        ASSERT_TRUE(QFile::copy(PastaFixtures("Modulos") + "/ModBit1.so", pacote));
        EscreverArquivo(tmp.path() + "/respostas", c.respostas);
        // Whether one run of its own loads the package, and asks the probe.
        const auto Rodar = [&] {
            QFile::remove(pedidos);
            const Execucao r = EmOutroProcesso([&pacote] {
                QString erro;
                return CarregarPacote(pacote, &erro) != nullptr ? QStringLiteral("carregado") : erro;
            });
            EXPECT_TRUE(WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0);
            EXPECT_EQ(r.saida.toStdString(), "carregado");
            return QFileInfo::exists(pedidos);
        };
        EXPECT_TRUE(Rodar()) << "the first run";
        EXPECT_EQ(Rodar(), !c.guardado) << "the next run";
        if (!c.surge.isNull()) {
            std::filesystem::create_directories(std::filesystem::path(c.surge.toStdString()).parent_path());
            const int f = ::open(c.surge.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
            ASSERT_GE(f, 0) << c.surge.constData();
            ::close(f);
            EXPECT_EQ(Rodar(), c.pergunta) << "the run after a file turned up there";
        }
    }
    qunsetenv("DRAVIK_TESTE_PEDIDOS");
    qunsetenv("DRAVIK_TESTE_RESPOSTAS");
}

// Bytes this process has read through read calls so far (a mapping reads none).
qint64 BytesLidos() {
    const QList<QByteArray> linhas = LerArquivo("/proc/self/io").split('\n');
    for (const QByteArray& l : linhas)
        if (l.startsWith("rchar:"))
            return l.mid(6).trimmed().toLongLong();
    return -1;
}

// The daily start: a package judged once is not read again by the next run while it is as judged,
// since only what passed the file checks reaches the probe and its kept verdict stands for them. A
// package changed since, even to the same bytes, is read and judged again.
TEST_F(PacotesCarregadosTest, AnUnchangedPackageWithAKeptVerdictIsNotReadAgain) {
    const QString pacote = tmp.path() + "/pacotes/ModBit1.so";
    CopiarPacote("Modulos", "ModBit1.so", tmp.path() + "/pacotes");
    const auto Lidos = [&pacote] {
        const Execucao r = EmOutroProcesso([&pacote] {
            const qint64 antes = BytesLidos();
            QString erro;
            if (CarregarPacote(pacote, &erro) == nullptr)
                return erro;
            return QString::number(BytesLidos() - antes);
        });
        EXPECT_TRUE(WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0);
        bool ok = false;
        const qint64 n = r.saida.toLongLong(&ok);
        EXPECT_TRUE(ok) << r.saida.toStdString();
        return n;
    };
    const qint64 primeira = Lidos();
    const qint64 guardada = Lidos();
    // Its code and tables are several kilobytes even optimised; a verdict and the loader's look at
    // the header, a few hundred bytes.
    EXPECT_GT(primeira, 8 * 1024);
    EXPECT_LT(guardada, 4 * 1024);
    const QByteArray bytes = LerArquivo(pacote);
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    EXPECT_GT(Lidos(), 8 * 1024);
    EXPECT_LT(Lidos(), 4 * 1024);
}

// The package with its note turned into a read-only load segment of 700 MiB past the file's end,
// the file made that much longer (sparse zeros: no disk spent); false when it cannot be made.
bool ComSegmentoEnorme(const QString& original, const QString& copia) {
    QFile de(original);
    if (!de.open(QIODevice::ReadOnly))
        return false;
    QByteArray b = de.readAll();
    const std::uint64_t em = teste::CabecalhoDeSegmento(b, PT_NOTE);
    ElfW(Phdr) s{};
    // The load segments in the order of their addresses: the note's header must follow them.
    if (em == 0 || !teste::LerEm(b, em, s) || em < teste::CabecalhoDeSegmento(b, PT_LOAD))
        return false;
    constexpr std::uint64_t kPagina = 4096, kTamanho = std::uint64_t{700} << 20;
    const auto acima = [](std::uint64_t v) { return (v + kPagina - 1) / kPagina * kPagina; };
    s.p_type = PT_LOAD;
    s.p_flags = PF_R;
    s.p_offset = acima(static_cast<std::uint64_t>(b.size()));
    s.p_vaddr = s.p_paddr = acima(teste::FimDaImagem(b));
    s.p_filesz = s.p_memsz = kTamanho;
    s.p_align = kPagina;
    teste::EscreverEm(b, em, s);
    QFile para(copia);
    return para.open(QIODevice::WriteOnly) && para.write(b) == b.size() &&
           para.resize(static_cast<qint64>(s.p_offset + kTamanho));
}

// A load segment no table points into is never read, however large: the package with one of 700
// MiB is judged on what judging it without reads, and loads (its first start, the probe with it,
// and the peak of memory shown beside the plain package's).
TEST_F(PacotesCarregadosTest, AHugeLoadSegmentNoTablePointsIntoIsNotRead) {
    const QString original = QStringLiteral(DRAVIK_DIST_DIR "/Modulos/IO.so");
    const QString simples = tmp.path() + "/pacotes/simples/IO.so",
                  enorme = tmp.path() + "/pacotes/enorme/IO.so";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(simples).path()) && QDir().mkpath(QFileInfo(enorme).path()));
    ASSERT_TRUE(QFile::copy(original, simples));
    ASSERT_TRUE(ComSegmentoEnorme(original, enorme));
    const auto Lidos = [](const QString& pacote) {
        const Execucao r = EmOutroProcesso([&pacote] {
            const qint64 antes = BytesLidos();
            const QString defeito = DefeitoDoPacote(pacote);
            return defeito.isEmpty() ? QString::number(BytesLidos() - antes) : defeito;
        });
        EXPECT_TRUE(WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0);
        bool ok = false;
        const qint64 n = r.saida.toLongLong(&ok);
        EXPECT_TRUE(ok) << r.saida.toStdString();
        return n;
    };
    const qint64 lidosSimples = Lidos(simples), lidosEnorme = Lidos(enorme);
    EXPECT_LT(lidosEnorme, lidosSimples + 64 * 1024) << "plain: " << lidosSimples;
    for (const QString& pacote : {simples, enorme}) {
        const Execucao r = EmOutroProcesso([&pacote] {
            QElapsedTimer relogio;
            relogio.start();
            QString erro;
            if (CarregarPacote(pacote, &erro) == nullptr)
                return erro;
            rusage uso{};
            getrusage(RUSAGE_SELF, &uso);
            return QStringLiteral("carregado em %1 ms, pico %2 kB").arg(relogio.elapsed()).arg(uso.ru_maxrss);
        });
        EXPECT_TRUE(WIFEXITED(r.estado) && WEXITSTATUS(r.estado) == 0);
        EXPECT_TRUE(r.saida.startsWith(QStringLiteral("carregado"))) << r.saida.toStdString();
        std::cout << pacote.toStdString() << ": " << r.saida.toStdString() << '\n';
    }
}

// No probe to run, or one that cannot run: one box a run says so and names it, and the packages
// load on the file checks alone.
TEST_F(PacotesCarregadosTest, WithoutAProbeOneBoxSaysSoAndThePackagesLoad) {
    const QString naoExecutavel = tmp.path() + "/sonda/dravik_sonda";
    QDir().mkpath(tmp.path() + "/sonda");
    ASSERT_TRUE(QFile::copy(QCoreApplication::applicationDirPath() + "/dravik_sonda", naoExecutavel));
    ASSERT_TRUE(QFile::setPermissions(naoExecutavel, QFile::ReadOwner | QFile::WriteOwner));
    // Ends before it says it runs, as a probe the loader cannot start ends.
    const QString semPartida = tmp.path() + "/sonda/dravik_sonda_sem_partida";
    EscreverArquivo(semPartida, "#!/bin/sh\nexit 127\n");
    ASSERT_TRUE(QFile::setPermissions(semPartida, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct {
        const char* caso;
        QString sonda;
        const char* motivo;
    } casos[] = {
        {"no probe", tmp.path() + "/nada/dravik_sonda", "não existe"},
        {"a probe that is not executable", naoExecutavel, "não é um programa executável"},
        {"a probe that cannot start", semPartida, "terminou ao iniciar, com o código 127"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pasta = tmp.path() + "/pacotes/" + QString::fromLatin1(c.caso);
        CopiarPacote("Modulos", "ModBit0.so", pasta);
        CopiarPacote("Modulos", "ModBit1.so", pasta);
        DialogosRoteiro dialogos;
        DefinirSondaPacotes(c.sonda);
        for (const char* pacote : {"/ModBit0.so", "/ModBit1.so"}) {
            QString erro;
            EXPECT_NE(CarregarPacote(pasta + pacote, &erro), nullptr) << erro.toStdString();
        }
        // The one box: no package is blamed for the probe.
        ASSERT_EQ(dialogos.caixas.size(), 1u);
        EXPECT_EQ(dialogos.caixas[0].tipo, TipoDialogo::Aviso);
        EXPECT_TRUE(dialogos.caixas[0].texto.contains(c.sonda + ": " + QString::fromUtf8(c.motivo)))
            << dialogos.caixas[0].texto.toStdString();
        // Nothing is kept of a run without a probe: the next one probes. (Its marks' file is the
        // run's own.)
        EXPECT_EQ(QDir(tmp.path() + "/cache/Dravik/pacotes")
                      .entryList(QDir::Files)
                      .filter(QRegularExpression("^(?!carga\\.)")),
                  QStringList());
    }
    DefinirSondaPacotes(QString());
}

// A package rewritten in place between its probe and its load, to its old size and times put
// back: the bytes the probe judged are not the bytes there, so they are not loaded; the new bytes
// are judged when next asked.
TEST_F(PacotesCarregadosTest, APackageRewrittenInPlaceAfterItsProbeIsNotLoaded) {
    QByteArray bom = LerArquivo(PastaFixtures("Modulos") + "/ModBit1.so");
    QByteArray mau = LerArquivo(PastaFixtures("ModulosInicio") + "/ModInicioMORRE.so");
    ASSERT_FALSE(bom.isEmpty() || mau.isEmpty());
    const qsizetype tamanho = std::max(bom.size(), mau.size());
    // Zeros past the tables change nothing the loader reads.
    bom.append(QByteArray(tamanho - bom.size(), '\0'));
    mau.append(QByteArray(tamanho - mau.size(), '\0'));
    const QString pacote = tmp.path() + "/pacotes/Trocado.so";
    EscreverArquivo(pacote, bom);
    const QByteArray nome = QFile::encodeName(pacote);
    int trocas = 0;
    DefinirAntesDaCargaDePacote([&](const QString& arquivo) {
        if (arquivo != pacote || trocas++ != 0)
            return;
        struct stat antes {};
        ASSERT_EQ(::stat(nome.constData(), &antes), 0);
        const int fd = ::open(nome.constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::pwrite(fd, mau.constData(), static_cast<std::size_t>(mau.size()), 0), mau.size());
        ::close(fd);
        const timespec tempos[2] = {antes.st_atim, antes.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, nome.constData(), tempos, 0), 0);
    });
    QString erro;
    EXPECT_EQ(CarregarPacote(pacote, &erro), nullptr);
    DefinirAntesDaCargaDePacote({});
    EXPECT_EQ(trocas, 1);
    EXPECT_EQ(erro,
              QString::fromUtf8("Trocado.so: o arquivo mudou depois de verificado e não foi carregado"));
    EXPECT_EQ(CarregarPacote(pacote, &erro), nullptr);
    EXPECT_TRUE(erro.startsWith(QString::fromUtf8("Trocado.so: o pacote derruba quem o carrega (")))
        << erro.toStdString();
}

// A package that needs a function no library defines, called only at a build: bound lazily it would
// load and take the program down at that call. The probe binds every symbol at the load, and so does
// the program when no probe judged the package, so either refuses it then with the loader's reason.
TEST_F(PacotesCarregadosTest, APackageIsBoundWholeAtItsLoadWithOrWithoutTheProbe) {
    const struct {
        const char* caso;
        QString sonda; // empty: the one beside the program
    } casos[] = {
        {"by the probe", QString()},
        {"by the program's own load, without a probe", tmp.path() + "/nada/dravik_sonda"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pasta = tmp.path() + "/pacotes/" + QString::fromLatin1(c.caso);
        CopiarPacote("ModulosInicio", "ModInicioSIMBOLO.so", pasta);
        DialogosRoteiro dialogos;
        DefinirSondaPacotes(c.sonda);
        QString erro;
        EXPECT_EQ(CarregarPacote(pasta + "/ModInicioSIMBOLO.so", &erro), nullptr);
        EXPECT_TRUE(erro.contains("dravik_funcao_que_nenhuma_biblioteca_define")) << erro.toStdString();
    }
    DefinirSondaPacotes(QString());
}

} // namespace

namespace {

// One run of the program's start in a process of its own: the package loaded (and, with `depois`,
// something done after it while its mark stands); "carregado", or why not, then each box it showed,
// each after a form feed; the process's end.
Execucao Partida(const QString& pacote, const std::function<void()>& depois = {}) {
    return EmOutroProcesso([&pacote, &depois] {
        // A new run: nothing of this process's earlier runs known.
        EsquecerVereditosDaExecucao();
        DialogosRoteiro dialogos;
        const MarcaDeCarga marca = MarcaDoPacote(pacote);
        QString erro;
        const bool carregado = CarregarPacote(pacote, &erro) != nullptr;
        if (depois)
            depois();
        QString r = carregado ? QStringLiteral("carregado") : erro;
        for (const auto& c : dialogos.caixas)
            r += u'\f' + c.texto;
        return r;
    });
}

bool Terminou(const Execucao& e) {
    return WIFEXITED(e.estado) && WEXITSTATUS(e.estado) == 0;
}

// How a start ends while its mark stands.
enum class Fim {
    Nada,         // it goes on
    DoPacote,     // the package's own doing (it dies while its file lies beside it)
    SinalProprio, // the process sends itself `sinal` (a package's raise)
    SinalDeOutro, // another process sends it `sinal` (a logout, Ctrl+C, a kill)
    ComAjudante,  // killed while a helper it forked, which holds its descriptors, lives on
    Varrida,      // killed, after a second start swept the folder while its marks' file was being made
};

} // namespace

// A start that ends in a package's start code is known at the next start, whatever that start loads,
// and the start that next loads the package does not: the probe, asked again, says why (the package
// dies while a file of its own lies beside it, which no verdict rests on), or the box says the last
// start ended in it. From then on the package is judged at every start: refused while the cause lasts,
// loaded once it is gone, refused again when it comes back, never ending the program a second time.
// Only another process's signal to end clears the mark; a signal the process sends itself, a helper
// of a package holding the marks' file, or a second start sweeping while the file is made does not.
TEST_F(PacotesCarregadosTest, APackageInWhichAStartEndedIsJudgedAtEveryStartFromThen) {
    const QString morreSe = tmp.path() + "/pacotes/MorreSe.so";
    ASSERT_TRUE(QFile::copy(PastaFixtures("ModulosInicio") + "/ModInicioMORRESE.so", morreSe));
    const QString morto = tmp.path() + "/pacotes/Morto.so";
    ASSERT_TRUE(QFile::copy(PastaFixtures("Modulos") + "/ModBit1.so", morto));
    const QString outro = tmp.path() + "/outros/Outro.so";
    CopiarPacote("Modulos", "ModBit2.so", tmp.path() + "/outros", "Outro.so");
    const QString arquivoProprio = morreSe + ".morre";
    const auto Dizer = [](const Execucao& e) {
        return QStringLiteral("%1 (estado %2)").arg(e.saida).arg(e.estado).toStdString();
    };
    const QString pelaSonda = QStringLiteral("MorreSe.so: o pacote derruba quem o carrega (");
    const QString semMotivo = QStringLiteral(
        "Morto.so: a última partida do programa terminou enquanto ele carregava este pacote, e "
        "o verificador de pacotes não viu o pacote falhar; ele não foi carregado nesta partida");
    // The helpers a start leaves behind wait on this pipe's end.
    int ajudantes[2];
    ASSERT_EQ(::pipe(ajudantes), 0);
    const struct {
        const char* passo;
        QString pacote;
        bool arquivo; // its file lies beside it
        Fim fim;
        int sinal;
        QString dito; // empty: loaded
    } passos[] = {
        {"first start", morreSe, false, Fim::Nada, 0, {}},
        {"a start with the verdict kept", morreSe, false, Fim::Nada, 0, {}},
        {"its file there: the start ends in its load", morreSe, true, Fim::DoPacote, 0, {}},
        {"the next start", morreSe, true, Fim::Nada, 0, pelaSonda},
        {"the start after", morreSe, true, Fim::Nada, 0, pelaSonda},
        {"its file gone", morreSe, false, Fim::Nada, 0, {}},
        {"its file back", morreSe, true, Fim::Nada, 0, pelaSonda},
        {"another package loads", morto, false, Fim::Nada, 0, {}},
        {"a start asked to end by another process while its mark stands",
         morto,
         false,
         Fim::SinalDeOutro,
         SIGTERM,
         {}},
        {"the next start loads it", morto, false, Fim::Nada, 0, {}},
        {"an interrupt from another process", morto, false, Fim::SinalDeOutro, SIGINT, {}},
        {"the next start loads it again", morto, false, Fim::Nada, 0, {}},
        {"a start killed while its mark stands", morto, false, Fim::SinalProprio, SIGKILL, {}},
        {"the next start loads another package only", outro, false, Fim::Nada, 0, {}},
        {"the start that loads it: the probe sees nothing wrong", morto, false, Fim::Nada, 0, semMotivo},
        {"the start after loads it", morto, false, Fim::Nada, 0, {}},
        {"a start that sends itself SIGTERM while its mark stands",
         morto,
         false,
         Fim::SinalProprio,
         SIGTERM,
         {}},
        {"the next start knows it", morto, false, Fim::Nada, 0, semMotivo},
        {"then it loads", morto, false, Fim::Nada, 0, {}},
        {"a start killed while a helper it forked lives on", morto, false, Fim::ComAjudante, 0, {}},
        {"the next start knows it while the helper lives", morto, false, Fim::Nada, 0, semMotivo},
        {"then it loads once more", morto, false, Fim::Nada, 0, {}},
        {"a start killed after a second one swept while its file was made",
         morto,
         false,
         Fim::Varrida,
         0,
         {}},
        {"the next start knows that too", morto, false, Fim::Nada, 0, semMotivo},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.passo);
        if (p.arquivo)
            EscreverArquivo(arquivoProprio, "");
        else
            QFile::remove(arquivoProprio);
        const Execucao e = EmOutroProcesso([&] {
            int varredor[2] = {-1, -1}, varrido[2] = {-1, -1};
            if (p.fim == Fim::Varrida && ::pipe(varredor) == 0 && ::pipe(varrido) == 0) {
                // A second start, forked before this one holds any lock, sweeps when told.
                if (::fork() == 0) {
                    char c = 0;
                    if (::read(varredor[0], &c, 1) == 1) {
                        MarcaDeCarga::EsquecerMortes();
                        (void)MarcaDeCarga::MortesAnteriores();
                        (void)!::write(varrido[1], "x", 1);
                    }
                    ::_exit(0);
                }
            }
            ::close(ajudantes[1]);
            const auto fazer = [&] {
                EsquecerVereditosDaExecucao();
                if (p.fim == Fim::Varrida)
                    MarcaDeCarga::DefinirAntesDaTrava([&] {
                        char c = 0;
                        (void)!::write(varredor[1], "x", 1);
                        (void)!::read(varrido[0], &c, 1);
                    });
            };
            fazer();
            DialogosRoteiro dialogos;
            const MarcaDeCarga marca = MarcaDoPacote(p.pacote);
            QString erro;
            const bool carregado = CarregarPacote(p.pacote, &erro) != nullptr;
            switch (p.fim) {
            case Fim::Nada:
            case Fim::DoPacote:
                break;
            case Fim::SinalProprio:
                ::raise(p.sinal);
                break;
            case Fim::SinalDeOutro:
                if (::fork() == 0) {
                    ::kill(::getppid(), p.sinal);
                    ::_exit(0);
                }
                for (int i = 0; i < 1000; ++i)
                    ::usleep(10000);
                break;
            case Fim::ComAjudante:
                if (::fork() == 0) {
                    // It keeps what it was given (the marks' file among them), but the pipes that
                    // would keep this test waiting.
                    for (int f = 0; f < 1024; ++f) {
                        struct stat s {};
                        if (f != ajudantes[0] && ::fstat(f, &s) == 0 && S_ISFIFO(s.st_mode))
                            ::close(f);
                    }
                    char c = 0;
                    (void)!::read(ajudantes[0], &c, 1);
                    ::_exit(0);
                }
                ::raise(SIGKILL);
                break;
            case Fim::Varrida:
                ::raise(SIGKILL);
                break;
            }
            QString r = carregado ? QStringLiteral("carregado") : erro;
            for (const auto& c : dialogos.caixas)
                r += u'\f' + c.texto;
            return r;
        });
        if (p.fim != Fim::Nada) {
            EXPECT_TRUE(WIFSIGNALED(e.estado)) << Dizer(e);
            if (p.sinal != 0) {
                EXPECT_EQ(WTERMSIG(e.estado), p.sinal) << Dizer(e);
            }
            continue;
        }
        EXPECT_TRUE(Terminou(e)) << Dizer(e);
        if (p.dito.isEmpty()) {
            EXPECT_EQ(e.saida, QStringLiteral("carregado"));
        } else {
            EXPECT_TRUE(e.saida.startsWith(p.dito)) << Dizer(e);
        }
    }
    ::close(ajudantes[0]);
    ::close(ajudantes[1]);
}

// A mark longer than the room its file was made with (a package whose path, near the longest a path
// may be, is mostly bytes a mark encodes) is written whole: the start killed while it stands is known
// at the next.
TEST_F(PacotesCarregadosTest, AMarkLongerThanItsFilesRoomIsKeptWhole) {
    // Each byte of these names takes three in the mark.
    QString pasta = tmp.path() + "/pacotes";
    while (pasta.toUtf8().size() < 3800)
        pasta += u'/' + QString(100, QChar(0xE9));
    const QString pacote = pasta + "/Longo.so";
    CopiarPacote("Modulos", "ModBit1.so", pasta, "Longo.so");
    ASSERT_EQ(Partida(pacote).saida, QStringLiteral("carregado"));
    const Execucao morta = Partida(pacote, [] { ::raise(SIGKILL); });
    EXPECT_TRUE(WIFSIGNALED(morta.estado));
    const Execucao seguinte = Partida(pacote);
    EXPECT_TRUE(seguinte.saida.startsWith(
        QStringLiteral("Longo.so: a última partida do programa terminou enquanto ele carregava este pacote")))
        << seguinte.saida.toStdString();
}

// Every export the probe runs as a package's start code stands under the package's mark when the
// program calls it, whichever door calls it: a start that dies in any of them (while a file named
// after it lies beside the package, which no kept verdict rests on) is known at the next, which does
// not load the package and gives the probe's reason, since the probe runs that export too.
TEST_F(PacotesCarregadosTest, AStartThatDiesInAnyStartExportIsKnownAtTheNext) {
    for (const char* nome : exports_partida::kNomes) {
        SCOPED_TRACE(nome);
        const QString pasta = tmp.path() + "/pacotes/" + QString::fromLatin1(nome);
        CopiarPacote("Partida", "PacotePartida.so", pasta);
        const QString pacote = pasta + "/PacotePartida.so";
        const auto Chamar = [&pacote, nome] {
            return EmOutroProcesso([&pacote, nome] {
                EsquecerVereditosDaExecucao();
                DialogosRoteiro dialogos;
                QString erro;
                QLibrary* lib = CarregarPacote(pacote, &erro);
                if (lib == nullptr)
                    return erro;
                const std::string_view n = nome;
                if (n == contrato_modulo::kModuleInfo) {
                    QString id, descricao;
                    int flags = 0;
                    ExportacaoPacote<FnModuleInfo>(lib, nome)(&id, &descricao, &flags);
                } else if (n == contrato_interface::kGetDefaultConfigs) {
                    int tamanho = 0;
                    std::free(ExportacaoPacote<FnGetDefaultConfigs>(lib, nome)(&tamanho));
                } else if (n == contrato_interface::kFormatAddress) {
                    (void)ExportacaoPacote<FnFormatAddress>(lib, nome)(1);
                } else if (n == contrato_equip::kGetEquipVersion) {
                    (void)ExportacaoPacote<FnGetEquipVersion>(lib, nome)();
                } else if (n == contrato_equip::kConfigSize) {
                    int tamanho = 0;
                    (void)ExportacaoPacote<FnConfigSize>(lib, nome)(1, &tamanho);
                } else if (n == contrato_equip::kGetDefaults) {
                    std::uint8_t bloco[4];
                    (void)ExportacaoPacote<FnGetDefaults>(lib, nome)(1, bloco, 4);
                } else {
                    (void)ExportacaoPacote<const char* (*)()>(lib, nome)();
                }
                return QStringLiteral("chamado");
            });
        };
        const Execucao primeira = Chamar();
        EXPECT_EQ(primeira.saida, QStringLiteral("chamado"));
        // Its verdict kept, the next start loads it unprobed, and dies in the export.
        EscreverArquivo(pacote + u'.' + QString::fromLatin1(nome), "");
        const Execucao morta = Chamar();
        EXPECT_TRUE(WIFSIGNALED(morta.estado)) << morta.saida.toStdString();
        const Execucao seguinte = Chamar();
        EXPECT_TRUE(Terminou(seguinte));
        EXPECT_TRUE(seguinte.saida.startsWith(
            QStringLiteral("PacotePartida.so: o pacote derruba quem o carrega (sinal %1)").arg(SIGSEGV)))
            << seguinte.saida.toStdString();
    }
}

// Where this run can leave no mark (the cache folder's disk full, or read-only, once the marks of
// ended runs are swept), it trusts no kept verdict: each start judges the package, which dies in its
// load while a file of its own lies beside it, refuses it instead of ending in it, and says once why
// verdicts are not kept.
TEST_F(PacotesCarregadosTest, ARunThatCannotLeaveAMarkTrustsNoKeptVerdict) {
    for (const char* caso : {"full", "read-only"}) {
        SCOPED_TRACE(caso);
        teste::DiscoProprio disco(1 << 20);
        if (!disco.Montada())
            GTEST_SKIP() << disco.Motivo();
        const teste::VariavelTrocada cache("XDG_CACHE_HOME", disco.Pasta().string());
        const QString pacote = tmp.path() + "/pacotes/" + QString::fromLatin1(caso) + "/MorreSe.so";
        CopiarPacote("ModulosInicio", "ModInicioMORRESE.so", QFileInfo(pacote).path(), "MorreSe.so");
        for (int i = 0; i < 2; ++i)
            ASSERT_EQ(Partida(pacote).saida, QStringLiteral("carregado"));
        // What the starts left swept, as a start does, then no room.
        MarcaDeCarga::EsquecerMortes();
        (void)MarcaDeCarga::MortesAnteriores();
        ASSERT_TRUE(std::string_view(caso) == "full" ? disco.Encher() : disco.SomenteLeitura());
        EscreverArquivo(pacote + ".morre", "");
        for (int i = 0; i < 3; ++i) {
            const Execucao e = Partida(pacote);
            EXPECT_TRUE(Terminou(e)) << e.saida.toStdString() << " (estado " << e.estado << ')';
            const QStringList linhas = e.saida.split(u'\f');
            ASSERT_EQ(linhas.size(), 2) << e.saida.toStdString();
            EXPECT_TRUE(linhas[0].startsWith(QStringLiteral("MorreSe.so: o pacote derruba quem o carrega (")))
                << e.saida.toStdString();
            EXPECT_TRUE(
                linhas[1].startsWith(QStringLiteral("Os vereditos do verificador de pacotes não podem "
                                                    "ser guardados em ") +
                                     QString::fromStdString(disco.Pasta().string())))
                << e.saida.toStdString();
        }
        (void)disco.Gravavel();
    }
}

// The marks of a run that still lives are its own: another start reads none of them; once the run
// ends without taking its mark back, the next start reads it, once. What is no mark file under a
// mark's name (a link, a FIFO, a folder) is neither read nor removed.
TEST_F(PacotesCarregadosTest, OnlyTheMarksOfRunsThatEndedAreReadOnce) {
    const QString pasta = tmp.path() + "/cache/Dravik/pacotes";
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pasta + "/carga.fifo").constData(), 0600), 0);
    ASSERT_TRUE(QDir().mkdir(pasta + "/carga.pasta"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/outro", pasta + "/carga.ligacao"));
    EscreverArquivo(tmp.path() + "/outro", "x y\n");
    const QString pacote = tmp.path() + "/pacotes/Vivo.so";
    ASSERT_TRUE(QFile::copy(PastaFixtures("Modulos") + "/ModBit1.so", pacote));
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    // A run that holds its mark until told.
    const pid_t vivo = ::fork();
    if (vivo == 0) {
        ::close(tubo[1]);
        EsquecerVereditosDaExecucao();
        const MarcaDeCarga marca = MarcaDoPacote(pacote);
        char c = 0;
        (void)!::read(tubo[0], &c, 1);
        ::raise(SIGKILL);
    }
    ::close(tubo[0]);
    const auto Mortes = [] {
        MarcaDeCarga::EsquecerMortes();
        return MarcaDeCarga::MortesAnteriores().size();
    };
    // Its mark is written as it loads; whatever this process has of it is another run's.
    QElapsedTimer relogio;
    relogio.start();
    while (QDir(pasta).entryList({"carga.??????"}, QDir::Files).isEmpty() && relogio.elapsed() < 10000)
        QThread::msleep(10);
    EXPECT_EQ(Mortes(), 0u);
    (void)!::write(tubo[1], "x", 1);
    ::close(tubo[1]);
    int estado = 0;
    ::waitpid(vivo, &estado, 0);
    EXPECT_EQ(Mortes(), 1u);
    EXPECT_EQ(Mortes(), 0u);
    for (const char* estranho : {"carga.fifo", "carga.pasta", "carga.ligacao"})
        EXPECT_TRUE(QFileInfo(pasta + '/' + estranho).isSymLink() ||
                    QFileInfo::exists(pasta + '/' + estranho))
            << estranho;
    EXPECT_EQ(LerArquivo(tmp.path() + "/outro"), "x y\n");
}
