#include <iostream>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The installed program, started as a user starts it, reaches its main window and quits cleanly
// (under the sanitizers of the build, a leak or a fault fails the exit code).
TEST(Programa, StartsOffscreenReachesItsMainWindowAndQuits) {
    QTemporaryDir dados;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LOCALAPPDATA", dados.path());
    env.insert("DRAVIK_TESTE_PARTIDA", "1");
    p.setProcessEnvironment(env);
    QElapsedTimer relogio;
    relogio.start();
    p.start(QStringLiteral(DRAVIK_DIST_DIR "/Dravik"), {});
    ASSERT_TRUE(p.waitForStarted(10000));
    QByteArray saida;
    qint64 ate = -1;
    while (ate < 0 && p.state() != QProcess::NotRunning && relogio.elapsed() < 60000) {
        p.waitForReadyRead(1000);
        saida += p.readAllStandardOutput();
        if (saida.contains("janela principal: Dravik"))
            ate = relogio.elapsed();
    }
    ASSERT_TRUE(p.waitForFinished(60000));
    saida += p.readAllStandardOutput();
    EXPECT_TRUE(saida.contains("janela principal: Dravik")) << saida.toStdString();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(dados.path() + "/Dravik/dock.pos"));
    std::cout << "start to main window: " << ate << " ms\n";
    ::testing::Test::RecordProperty("partida_ms", static_cast<int>(ate));
}

} // namespace
