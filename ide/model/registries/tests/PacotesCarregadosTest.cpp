#include <chrono>

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Ajudantes.h"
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
    }
    QTemporaryDir tmp;
    QByteArray anterior;
};

// The probe's verdict is kept in the user's cache folder, nothing is written beside the package,
// and a package rewritten in place since is judged again.
TEST_F(PacotesCarregadosTest, VerdictsAreKeptInTheUsersCacheAndAChangedPackageIsJudgedAgain) {
    const QString inteiro = PastaFixtures("Modulos") + "/ModBit1.so";
    const QString pacote = tmp.path() + "/pacotes/Trocado.so";
    ASSERT_TRUE(QFile::copy(PastaFixtures("ModulosInicio") + "/ModInicioMORRE.so", pacote));
    QString erro;
    EXPECT_EQ(CarregarPacote(pacote, &erro), nullptr);
    EXPECT_FALSE(erro.isEmpty());
    EXPECT_EQ(QDir(tmp.path() + "/pacotes").entryList(QDir::Files), QStringList{"Trocado.so"});
    const QStringList lembrados = QDir(tmp.path() + "/cache/Dravik/pacotes").entryList(QDir::Files);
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

    // Same path, same inode, whole again.
    QFile f(pacote);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(LerArquivo(inteiro));
    f.close();
    QLibrary* lib = CarregarPacote(pacote, &erro);
    ASSERT_NE(lib, nullptr) << erro.toStdString();
    EXPECT_NE(lib->resolve("_ModuleInfo"), nullptr);
}

// Whole tables, but the package's own initialiser dies or does not end: refused, the slow one
// once the probe's time is up, and the program waits no longer than that.
TEST_F(PacotesCarregadosTest, PackagesWhoseInitialiserDiesOrHangsAreRefused) {
    DefinirTempoSondaPacotes(4000ms);
    const struct {
        const char* pacote;
        const char* motivo;
    } casos[] = {
        {"ModInicioMORRE.so", "o pacote derruba quem o carrega ("},
        {"ModInicioDEMORA.so", "o pacote não carregou em 4000 ms"},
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
    // Both probed side by side, well before the slow one's minute is up.
    EXPECT_LT(relogio.elapsed(), 10000);
    // Asked again in this run, the slow one is not waited for again.
    relogio.restart();
    EXPECT_EQ(CarregarPacote(tmp.path() + "/pacotes/ModInicioDEMORA.so"), nullptr);
    EXPECT_LT(relogio.elapsed(), 2000);
}

} // namespace
