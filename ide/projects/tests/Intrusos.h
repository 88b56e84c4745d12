#pragma once

// What another program, a copy or a user may have put where the program removes or replaces a
// file: each kind planted at a path, and whether it is still there as planted.

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Ajudantes.h"

namespace teste {

enum class Intruso { Alheio, Fifo, LinkDispositivo, Pasta };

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
    }
    return "";
}

inline constexpr Intruso kIntrusos[] = {Intruso::Alheio, Intruso::Fifo, Intruso::LinkDispositivo,
                                        Intruso::Pasta};

inline void Plantar(Intruso i, const QString& caminho) {
    QDir().mkpath(QFileInfo(caminho).path());
    switch (i) {
    case Intruso::Alheio:
        EscreverArquivo(caminho, "alheio");
        break;
    case Intruso::Fifo:
        ::mkfifo(QFile::encodeName(caminho).constData(), 0600);
        break;
    case Intruso::LinkDispositivo:
        QFile::link(QStringLiteral("/dev/zero"), caminho);
        break;
    case Intruso::Pasta:
        QDir().mkpath(caminho + QStringLiteral("/dentro"));
        break;
    }
}

inline bool Intacto(Intruso i, const QString& caminho) {
    const QFileInfo info(caminho);
    struct stat st {};
    switch (i) {
    case Intruso::Alheio:
        return info.isFile() && !info.isSymLink() && LerArquivo(caminho) == "alheio";
    case Intruso::Fifo:
        return ::lstat(QFile::encodeName(caminho).constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    case Intruso::LinkDispositivo:
        return info.isSymLink() && info.symLinkTarget() == QStringLiteral("/dev/zero");
    case Intruso::Pasta:
        return info.isDir() && QFileInfo::exists(caminho + QStringLiteral("/dentro"));
    }
    return false;
}

} // namespace teste
