#pragma once

#include <cstdio>
#include <map>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// What a user puts at a file's name, over whatever lies there: a copy (`bytes`), a link to a copy
// kept in the folder `longe` (a backup, a checkout), or a folder.
enum class NoLugar { Copia, Ligacao, Pasta };
inline const char* NomeDe(NoLugar o) {
    return o == NoLugar::Copia ? "a copy" : o == NoLugar::Ligacao ? "a link to a copy" : "a folder";
}
inline void PorNoLugar(const QString& caminho, NoLugar o, const QByteArray& bytes, const QString& longe) {
    const QString nome = caminho.section(u'/', -1);
    switch (o) {
    case NoLugar::Copia:
        TrocarPorOutro(caminho, bytes);
        break;
    case NoLugar::Ligacao:
        EscreverArquivo(longe + u'/' + nome, bytes);
        (void)QFile::remove(caminho + QStringLiteral(".outro"));
        ASSERT_TRUE(QFile::link(longe + u'/' + nome, caminho + QStringLiteral(".outro")));
        ASSERT_EQ(std::rename(QFile::encodeName(caminho + QStringLiteral(".outro")).constData(),
                              QFile::encodeName(caminho).constData()),
                  0);
        break;
    case NoLugar::Pasta:
        (void)QFile::remove(caminho);
        ASSERT_TRUE(QDir().mkdir(caminho)) << caminho.toStdString();
        break;
    }
}

// Whether what `PorNoLugar` put at `caminho` is there as it was put.
inline bool NoLugarComoPosto(const QString& caminho, NoLugar o, const QByteArray& bytes,
                             const QString& longe) {
    const QFileInfo i(caminho);
    switch (o) {
    case NoLugar::Copia:
        return !i.isSymLink() && i.isFile() && LerArquivo(caminho) == bytes;
    case NoLugar::Ligacao:
        return i.isSymLink() && i.symLinkTarget() == longe + u'/' + i.fileName() &&
               LerArquivo(caminho) == bytes;
    case NoLugar::Pasta:
        return !i.isSymLink() && i.isDir();
    }
    return false;
}

// The files of `pasta` and their bytes, the lock apart.
inline std::map<QString, QByteArray> Retrato(const QString& pasta) {
    std::map<QString, QByteArray> r;
    for (const QString& f : QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!f.endsWith(QLatin1String(".lock")))
            r[f] = LerArquivo(pasta + u'/' + f);
    return r;
}
