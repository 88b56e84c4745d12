#pragma once

// Golden files that users' files depend on: what a writer produces now is compared byte for byte
// with a checked-in sample; on a difference the writer's text is left beside it to compare by eye.

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

namespace teste {

// The sample's bytes; empty when it cannot be read.
inline QByteArray LerAmostra(const char* caminho) {
    QFile f(QString::fromUtf8(caminho));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline ::testing::AssertionResult IgualAAmostra(const QByteArray& escrito, const char* amostra,
                                                const char* atual) {
    if (escrito == LerAmostra(amostra))
        return ::testing::AssertionSuccess();
    QFile f(QString::fromUtf8(atual));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(escrito);
    return ::testing::AssertionFailure()
           << "the text differs from " << amostra << "; the writer's text is in " << atual;
}

} // namespace teste
