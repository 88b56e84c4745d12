#pragma once

// A second program on a group: this test program run again with only one test of its own (given
// by `teste`), which opens the group named in DRAVIK_GRUPO_SEGURADO, writes "caixa:<text>" for
// each box it was shown and "resultado:aberto" or "resultado:recusado", then holds the group until
// its input closes.

#include <iostream>

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include "DialogosRoteiro.h"

namespace teste {

// Started on `arquivo`; what it wrote, up to its verdict (empty when it never came).
inline QByteArray AbrirEmOutroPrograma(QProcess& p, const QString& arquivo, const QString& teste) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DRAVIK_GRUPO_SEGURADO"), arquivo);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QCoreApplication::applicationFilePath(),
            {QStringLiteral("--gtest_also_run_disabled_tests"), QStringLiteral("--gtest_filter=") + teste});
    EXPECT_TRUE(p.waitForStarted(10000));
    QByteArray saida;
    const auto completa = [&] {
        const qsizetype i = saida.indexOf("resultado:");
        return i >= 0 && saida.indexOf('\n', i) >= 0;
    };
    while (!completa() && p.waitForReadyRead(20000))
        saida += p.readAllStandardOutput();
    return saida;
}

// The other program's verdict on the group, once it has closed it again.
inline bool OutroProgramaAbre(const QString& arquivo, const QString& teste) {
    QProcess outro;
    const QByteArray saida = AbrirEmOutroPrograma(outro, arquivo, teste);
    outro.closeWriteChannel();
    EXPECT_TRUE(outro.waitForFinished(20000));
    EXPECT_TRUE(saida.contains("resultado:")) << saida.toStdString();
    return saida.contains("resultado:aberto");
}

// That test's body: `abrir` opens the group (true when it did), the boxes it showed and the
// verdict are written, and an opened group is held until the input closes.
template <class Abrir> void SegurarGrupo(Abrir abrir) {
    const QString arquivo = qEnvironmentVariable("DRAVIK_GRUPO_SEGURADO");
    if (arquivo.isEmpty())
        GTEST_SKIP();
    DialogosRoteiro dialogos;
    const auto aberto = abrir(arquivo);
    for (const auto& c : dialogos.caixas)
        std::cout << "caixa:" << c.texto.toStdString() << std::endl;
    std::cout << (aberto ? "resultado:aberto" : "resultado:recusado") << std::endl;
    if (aberto)
        while (std::cin.get() != EOF) {
        }
}

} // namespace teste
