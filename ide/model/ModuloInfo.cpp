/*
 * Unpacks a module's flag word into one boolean per bit, so f = 5 sets TemEditorPrincipal and
 * TemInit, and looks up exports, answering null without a package.
 */
#include "ModuloInfo.h"

#include <QLibrary>

void ModuloInfo::DefinirFlags(std::uint32_t f) {
    const auto bit = [f](int n) { return ((f >> n) & 1u) != 0; };
    TemEditorPrincipal = bit(0);
    TemEditorPropriedades = bit(1);
    TemInit = bit(2);
    TemExec = bit(3);
    TemTabela = bit(4);
    OcultaConfigs = bit(5);
    OcultaParams = bit(6);
    UsaGlobais = bit(7);
    TemDebug = bit(8);
    TemPrecompile = bit(9);
    SomenteIDE = bit(10);
}

void* ModuloInfo::Resolver(const char* exportacao) const {
    return pacote ? reinterpret_cast<void*>(pacote->resolve(exportacao)) : nullptr;
}
