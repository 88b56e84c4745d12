// The installation started from a folder that holds a library under the name of one the program
// and its package probe load: the program and the probe load their libraries from the
// installation and the system only, so the planted one never runs and the program starts as usual.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QUrl>

#include <string>

#include <gtest/gtest.h>

namespace {

class BibliotecaPlantada : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(raiz.isValid());
        pasta = raiz.filePath(QStringLiteral("projeto"));
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DRAVIK_BIBLIOTECA_PLANTADA),
                                pasta + QStringLiteral("/libpugixml.so.1")));
    }

    // Started from the planted folder, with a home and an empty verdict cache of its own (so the
    // program probes every package, as on a first start).
    void Preparar(QProcess& p) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), raiz.filePath(QStringLiteral("casa")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz.filePath(QStringLiteral("casa/.config")));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), raiz.filePath(QStringLiteral("cache")));
        env.insert(QStringLiteral("LOCALAPPDATA"), raiz.filePath(QStringLiteral("dados")));
        env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(pasta);
    }

    // The marks the planted library left, by program name.
    std::string Marcas() const {
        return QDir(pasta).entryList({QStringLiteral("marca-*")}, QDir::Files).join(u' ').toStdString();
    }

    QTemporaryDir raiz;
    QString pasta;
};

// The program reaches its main window and quits with 0, having probed its packages.
TEST_F(BibliotecaPlantada, TheProgramStartedThereNeverRunsIt) {
    QProcess p;
    Preparar(p);
    QProcessEnvironment env = p.processEnvironment();
    env.insert(QStringLiteral("DRAVIK_TESTE_PARTIDA"), QStringLiteral("1"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(DRAVIK_DIST_DIR "/Dravik"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    const bool terminou = p.waitForFinished(120000);
    if (!terminou) {
        p.kill();
        p.waitForFinished(5000);
    }
    const QByteArray saida = p.readAllStandardOutput();
    const QByteArray erro = p.readAllStandardError();
    EXPECT_TRUE(terminou);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erro.toStdString();
    EXPECT_TRUE(saida.contains("janela principal: Dravik\n")) << saida.toStdString() << erro.toStdString();
    EXPECT_FALSE(QDir(raiz.filePath(QStringLiteral("cache/Dravik/pacotes"))).isEmpty(QDir::Files))
        << "no package was probed";
    EXPECT_EQ(Marcas(), "") << erro.toStdString();
}

// The probe, asked about a package as the program asks it, loads it.
TEST_F(BibliotecaPlantada, TheProbeStartedThereNeverRunsIt) {
    QProcess p;
    Preparar(p);
    p.start(QStringLiteral(DRAVIK_DIST_DIR "/dravik_sonda"), {QStringLiteral("--servidor")});
    ASSERT_TRUE(p.waitForStarted(10000));
    const QByteArray pacote =
        QUrl::toPercentEncoding(QStringLiteral(DRAVIK_DIST_DIR "/Modulos/IO.so"), "/._-");
    p.write("0 60000 " + pacote + '\n');
    // The answer comes while the requests are open: their end ends the probe. The files the
    // verdict rests on come before it.
    QByteArray resposta;
    const auto Veredito = [&resposta] {
        for (const QByteArray& linha : resposta.split('\n'))
            if (linha.startsWith("0 ") && !linha.startsWith("0 arquivos"))
                return linha;
        return QByteArray();
    };
    for (int i = 0; i < 90 && Veredito().isEmpty() && p.state() == QProcess::Running; ++i) {
        p.waitForReadyRead(1000);
        resposta += p.readAllStandardOutput();
    }
    p.closeWriteChannel();
    const bool terminou = p.waitForFinished(30000);
    if (!terminou) {
        p.kill();
        p.waitForFinished(5000);
    }
    const QByteArray erro = p.readAllStandardError();
    EXPECT_TRUE(terminou);
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << erro.toStdString();
    // Told no program's scope, it finds the package's libraries on its own.
    EXPECT_EQ(Veredito(), "0 carrega") << resposta.toStdString() << erro.toStdString();
    EXPECT_EQ(Marcas(), "") << erro.toStdString();
}

} // namespace
