#pragma once

// A named child widget of a page or editor, of the class the test expects; a missing one fails
// the test.

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

namespace kit {

template <typename W> W* Filho(const QObject& pai, const QString& nome) {
    W* w = pai.findChild<W*>(nome);
    EXPECT_NE(w, nullptr) << nome.toStdString();
    return w;
}

template <typename W> W* Filho(const QObject& pai, const char* nome) {
    return Filho<W>(pai, QString::fromLatin1(nome));
}

} // namespace kit
