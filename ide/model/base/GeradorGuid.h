#pragma once

#include <functional>

#include <QString>

// A new GUID as 32 upper-case hexadecimal digits, without braces and dashes.
QString NovoGuid();

// Replaces the generator (tests fix the names); null restores the random one.
void DefinirGeradorGuid(std::function<QString()> gerador);
