#pragma once

#include <cstdio>
#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "DialogosRoteiro.h"

// The built test packages are named only in a target that says where they are and builds them (the
// journeys, run over the installation tree, do not); the file helpers below need neither.
#ifdef DRAVIK_FIXTURES_MODEL
inline QString PastaFixtures(const char* sub) {
    return QString::fromUtf8(DRAVIK_FIXTURES_MODEL) + u'/' + QString::fromLatin1(sub);
}

// Copies a built test package into `destino` under `nome` (its own name when empty).
inline void CopiarPacote(const char* sub, const QString& arquivo, const QString& destino,
                         const QString& nome = QString()) {
    QDir().mkpath(destino);
    const QString alvo = destino + u'/' + (nome.isEmpty() ? arquivo : nome);
    ASSERT_TRUE(QFile::copy(PastaFixtures(sub) + u'/' + arquivo, alvo)) << alvo.toStdString();
}

// A program folder of its own whose "Interfaces" holds two test packages under the names of real ones.
struct ProgramaComInterfaces {
    ProgramaComInterfaces() {
        programa = tmp.path();
        CopiarPacote("Interfaces", "InterfaceTeste.so", programa + "/Interfaces", "BacnetUdp.so");
        CopiarPacote("Interfaces", "InterfaceOutra.so", programa + "/Interfaces", "UdpModbus.so");
    }
    QTemporaryDir tmp;
    QString programa;
};
#endif // DRAVIK_FIXTURES_MODEL

inline void EscreverArquivo(const QString& caminho, const QByteArray& dados) {
    QDir().mkpath(caminho.section(u'/', 0, -2));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << caminho.toStdString();
    f.write(dados);
}

// Another program's file put at `caminho` by a rename, as sync clients and version control write.
inline void TrocarPorOutro(const QString& caminho, const QByteArray& dados) {
    const QString outro = caminho + QStringLiteral(".outro");
    EscreverArquivo(outro, dados);
    ASSERT_EQ(std::rename(QFile::encodeName(outro).constData(), QFile::encodeName(caminho).constData()), 0)
        << caminho.toStdString();
}

inline QByteArray LerArquivo(const QString& caminho) {
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files of `pasta` and their bytes, the lock apart.
inline std::map<QString, QByteArray> Retrato(const QString& pasta) {
    std::map<QString, QByteArray> r;
    for (const QString& f : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!f.endsWith(QLatin1String(".lock")))
            r[f] = LerArquivo(pasta + u'/' + f);
    return r;
}
