#pragma once

// A test program run again in a process of its own (another locale, another folder), on a filter of
// its tests, with a bounded wait: what it printed, and whether it ended well.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace teste {

// The environment of a child that may be killed: this one's, with a temporary folder of its own
// (`temporaria`), which takes along the scratch folders a killed child never removes.
inline QProcessEnvironment AmbienteDeFilho(const QTemporaryDir& temporaria) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), temporaria.path());
    return env;
}

struct Rodada {
    bool terminou = false; // ended by itself, with status 0
    QString saida;         // what it printed, both channels
};

inline Rodada RodarDeNovo(const QString& programa, const QString& filtro, const QProcessEnvironment& ambiente,
                          int ms = 270000) {
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, {QStringLiteral("--gtest_filter=") + filtro});
    Rodada r;
    const bool terminou = p.waitForFinished(ms);
    if (!terminou) {
        p.kill();
        p.waitForFinished(5000);
    }
    r.terminou = terminou && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    r.saida = QString::fromLocal8Bit(p.readAll());
    return r;
}

} // namespace teste
