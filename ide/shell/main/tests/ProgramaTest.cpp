#include <iostream>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "GrupoAmostra.h"

namespace {

struct Partida {
    QByteArray saida;
    qint64 ate = -1; // ms from start to the main window; -1 never
};

// The installed program, started as a user starts it, reaches its main window and quits cleanly
// (under the sanitizers of the build, a leak or a fault fails the exit code).
Partida Iniciar(const QString& dados, const QStringList& argumentos) {
    Partida r;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("LOCALAPPDATA", dados);
    env.insert("DRAVIK_TESTE_PARTIDA", "1");
    p.setProcessEnvironment(env);
    QElapsedTimer relogio;
    relogio.start();
    p.start(QStringLiteral(DRAVIK_DIST_DIR "/Dravik"), argumentos);
    EXPECT_TRUE(p.waitForStarted(10000));
    while (r.ate < 0 && p.state() != QProcess::NotRunning && relogio.elapsed() < 60000) {
        p.waitForReadyRead(1000);
        r.saida += p.readAllStandardOutput();
        if (r.saida.contains("janela principal: "))
            r.ate = relogio.elapsed();
    }
    EXPECT_TRUE(p.waitForFinished(60000));
    r.saida += p.readAllStandardOutput();
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return r;
}

TEST(Programa, StartsOffscreenReachesItsMainWindowAndQuits) {
    QTemporaryDir dados;
    const Partida r = Iniciar(dados.path(), {});
    EXPECT_TRUE(r.saida.contains("janela principal: Dravik\n")) << r.saida.toStdString();
    EXPECT_TRUE(QFile::exists(dados.path() + "/Dravik/dock.pos"));
    std::cout << "start to main window: " << r.ate << " ms\n";
    ::testing::Test::RecordProperty("partida_ms", static_cast<int>(r.ate));
}

TEST(Programa, StartsOnTheGroupFileItIsGiven) {
    QTemporaryDir dados;
    const QString grupo = EscreverGrupoAmostra(dados.path() + "/grupo");
    ASSERT_FALSE(grupo.isEmpty());
    const Partida r = Iniciar(dados.path(), {grupo});
    EXPECT_TRUE(r.saida.contains("janela principal: Usina - Dravik\nprojetos: PID\n"))
        << r.saida.toStdString();
}

} // namespace
