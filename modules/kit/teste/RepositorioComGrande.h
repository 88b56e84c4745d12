#pragma once

// A payload repository of the test's own, the user's while it lives (LOCALAPPDATA), holding the
// entry "grande": 16 MiB and 17 bytes, too large to be a payload.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "RepositorioPayload.h"

namespace kit {

class RepositorioComGrande {
public:
    RepositorioComGrande() {
        EXPECT_TRUE(payload::RepositorioPayload(dados_.filePath("Dravik")).Salvar("grande", "x"));
        EXPECT_TRUE(QFile::resize(Arquivo(), 16777233));
        antes_ = qgetenv("LOCALAPPDATA");
        qputenv("LOCALAPPDATA", dados_.path().toUtf8());
    }
    ~RepositorioComGrande() {
        if (antes_.isNull())
            qunsetenv("LOCALAPPDATA");
        else
            qputenv("LOCALAPPDATA", antes_);
    }
    RepositorioComGrande(const RepositorioComGrande&) = delete;
    RepositorioComGrande& operator=(const RepositorioComGrande&) = delete;

    QString Arquivo() const { return dados_.filePath("Dravik/grande.payload"); }
    // What is said of the entry.
    QString Dito() const {
        return QString::fromUtf8(
                   "O payload 'grande' não pôde ser lido: O arquivo '%1' excede o tamanho máximo de "
                   "16777216 bytes.")
            .arg(Arquivo());
    }

private:
    QTemporaryDir dados_;
    QByteArray antes_;
};

} // namespace kit
