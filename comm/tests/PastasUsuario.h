#pragma once

// The user's configuration and data folders (where the serial port choices are kept, and where an
// earlier version kept them) moved into a scratch folder for the life of one test.

#include <QByteArray>
#include <QDir>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

class PastasUsuario {
public:
    PastasUsuario() : configuracao_(qgetenv("XDG_CONFIG_HOME")), dados_(qgetenv("LOCALAPPDATA")) {
        qputenv("XDG_CONFIG_HOME", raiz_.filePath(QStringLiteral("config")).toUtf8());
        qputenv("LOCALAPPDATA", raiz_.filePath(QStringLiteral("dados")).toUtf8());
    }
    ~PastasUsuario() {
        qputenv("XDG_CONFIG_HOME", configuracao_);
        qputenv("LOCALAPPDATA", dados_);
    }
    PastasUsuario(const PastasUsuario&) = delete;
    PastasUsuario& operator=(const PastasUsuario&) = delete;

    bool Valida() const { return raiz_.isValid(); }
    // The program's settings folder, as the program finds it.
    static QString Configuracao() {
        return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    }
    // The folder an earlier version kept the serial port choices in.
    QString DadosAntigos() const { return raiz_.filePath(QStringLiteral("dados/Dravik")); }

private:
    QTemporaryDir raiz_;
    QByteArray configuracao_;
    QByteArray dados_;
};
