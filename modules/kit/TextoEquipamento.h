#pragma once

// What a text of the module tables can hold: the controller takes texts as Windows-1252 bytes, and
// a character without a byte there would reach it as "?". Pages check their free texts at OK with
// this, so nothing the user typed is changed on the way.

#include <QString>
#include <utility>
#include <vector>

namespace kit {

// True when every character of the text has a Windows-1252 byte.
bool CabeNoEquipamento(const QString& texto);

// Empty when the text fits; else the message naming the field and the first character that does
// not.
QString RecusaTexto(const QString& campo, const QString& texto);

// The first refusal of several (field caption, text) pairs, in order; empty when all fit.
QString RecusaTextos(const std::vector<std::pair<QString, QString>>& campos);

} // namespace kit
