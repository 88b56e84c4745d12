#pragma once

// What another program, a copy or a user may have put where the program removes or replaces a
// file: each kind planted at a path, and whether it is still there as planted.

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Ajudantes.h"

namespace teste {

// The last two link to files of the group's folder, which the caller made there: another group's
// project, and the group's lock.
enum class Intruso { Alheio, Fifo, LinkDispositivo, Pasta, OutroGrupo, Trava };

inline constexpr char kOutroGrupo[] = "Outro.dvequip";
inline constexpr char kTravaGrupo[] = "Grupo.dvgrupo.lock";

inline const char* NomeIntruso(Intruso i) {
    switch (i) {
    case Intruso::Alheio:
        return "a foreign file";
    case Intruso::Fifo:
        return "a FIFO";
    case Intruso::LinkDispositivo:
        return "a link to a device";
    case Intruso::Pasta:
        return "a folder";
    case Intruso::OutroGrupo:
        return "another group's file";
    case Intruso::Trava:
        return "the group's lock";
    }
    return "";
}

// The kinds that need nothing else at hand, and those that need the group's folder.
inline constexpr Intruso kIntrusos[] = {Intruso::Alheio, Intruso::Fifo, Intruso::LinkDispositivo,
                                        Intruso::Pasta};
inline constexpr Intruso kIntrusosDoGrupo[] = {Intruso::OutroGrupo, Intruso::Trava};

// A regular file, which a user may give up when asked; anything else is never replaced.
inline bool Comum(Intruso i) {
    return i == Intruso::Alheio || i == Intruso::OutroGrupo;
}

inline QString NaPasta(const QString& pasta, const char* nome) {
    return pasta + u'/' + QString::fromUtf8(nome);
}

// What the program says lies at `caminho` where `i` was planted (`pasta` as Plantar was given it),
// when that is no regular file and a write left it as it is.
inline QString NaoComumMantido(Intruso i, const QString& caminho, const QString& pasta = QString()) {
    QString oQue;
    switch (i) {
    case Intruso::Fifo:
        oQue = QStringLiteral("um FIFO");
        break;
    case Intruso::LinkDispositivo:
        oQue = QString::fromUtf8("uma ligação simbólica para '/dev/zero', que leva a um dispositivo");
        break;
    case Intruso::Pasta:
        oQue = QStringLiteral("uma pasta");
        break;
    case Intruso::Trava:
        oQue = QString::fromUtf8("uma ligação simbólica para '") + NaPasta(pasta, kTravaGrupo) +
               QStringLiteral("', que leva a um arquivo comum");
        break;
    case Intruso::Alheio:
    case Intruso::OutroGrupo:
        break;
    }
    return u'\'' + caminho + QString::fromUtf8("' não é um arquivo comum: é ") + oQue +
           QString::fromUtf8("; fica como está.");
}

// `pasta` is the group's folder, for the kinds that link to its files.
inline void Plantar(Intruso i, const QString& caminho, const QString& pasta = QString()) {
    QDir().mkpath(QFileInfo(caminho).path());
    switch (i) {
    case Intruso::Alheio:
        EscreverArquivo(caminho, "alheio");
        break;
    case Intruso::Fifo:
        ASSERT_EQ(::mkfifo(QFile::encodeName(caminho).constData(), 0600), 0) << caminho.toStdString();
        break;
    case Intruso::LinkDispositivo:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), caminho)) << caminho.toStdString();
        break;
    case Intruso::Pasta:
        ASSERT_TRUE(QDir().mkpath(caminho + QStringLiteral("/dentro"))) << caminho.toStdString();
        break;
    case Intruso::OutroGrupo:
        ASSERT_EQ(::link(QFile::encodeName(NaPasta(pasta, kOutroGrupo)).constData(),
                         QFile::encodeName(caminho).constData()),
                  0)
            << caminho.toStdString();
        break;
    case Intruso::Trava:
        ASSERT_TRUE(QFile::link(NaPasta(pasta, kTravaGrupo), caminho)) << caminho.toStdString();
        break;
    }
}

inline bool Intacto(Intruso i, const QString& caminho, const QString& pasta = QString()) {
    const QFileInfo info(caminho);
    struct stat st {};
    struct stat outro {};
    switch (i) {
    case Intruso::Alheio:
        return info.isFile() && !info.isSymLink() && LerArquivo(caminho) == "alheio";
    case Intruso::Fifo:
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    case Intruso::LinkDispositivo:
        return info.isSymLink() && info.symLinkTarget() == QStringLiteral("/dev/zero");
    case Intruso::Pasta:
        return info.isDir() && QFileInfo::exists(caminho + QStringLiteral("/dentro"));
    case Intruso::OutroGrupo: // still the other group's file itself
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISREG(st.st_mode) &&
               ::lstat(QFile::encodeName(NaPasta(pasta, kOutroGrupo)).constData(), &outro) == 0 &&
               st.st_dev == outro.st_dev && st.st_ino == outro.st_ino;
    case Intruso::Trava:
        return info.isSymLink() && info.symLinkTarget() == NaPasta(pasta, kTravaGrupo);
    }
    return false;
}

} // namespace teste
