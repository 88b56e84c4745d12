#pragma once

// The user's data folder of the program, shared by the program and its packages: $LOCALAPPDATA,
// else the user's data folder, then "Dravik". Empty when neither is known: callers must never fall
// back to the file system's root.

#include <QDir>
#include <QStandardPaths>
#include <QString>

inline QString PastaDadosUsuario() {
    QString base = qEnvironmentVariable("LOCALAPPDATA");
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    base.replace(u'\\', u'/');
    if (base.isEmpty())
        return {};
    return QDir(base).filePath(QStringLiteral("Dravik"));
}
