#pragma once

#include <initializer_list>

#include <QString>

// The program's numbered texts, looked up by number. An unknown number gives an empty text.
QString Texto(int id);

// A text with its %s / %d placeholders filled in order by the given values; "%%" is a percent sign.
// Placeholders without a value stay as they are.
QString Formatar(const QString& modelo, std::initializer_list<QString> valores);

inline QString TextoF(int id, std::initializer_list<QString> valores) {
    return Formatar(Texto(id), valores);
}
