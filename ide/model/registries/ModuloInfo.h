#pragma once

#include <cstdint>

#include <QString>

class QLibrary;

// One loaded module package and what its _ModuleInfo answered.
class ModuloInfo {
public:
    QLibrary* pacote = nullptr; // owned by the registry; null when not loaded
    QString arquivo;            // full path of the package file
    QString nome;               // module id, e.g. "bacs"
    QString descricao;
    bool TemEditorPrincipal = false;
    bool TemEditorPropriedades = false;
    bool TemInit = false;
    bool TemExec = false;
    bool TemTabela = false;
    bool OcultaConfigs = false;
    bool OcultaParams = false;
    bool UsaGlobais = false;
    bool TemDebug = false;
    bool TemPrecompile = false;
    bool SomenteIDE = false;

    // Bits 0 to 10 of the flags word; other bits are ignored.
    void DefinirFlags(std::uint32_t flags);

    // A module id the program can use: it names the module's symbols in the generated code
    // ("__module_<id>_table") and its files ("<id>.kyobj"), so it is not empty and holds only
    // ASCII letters, digits and '_'.
    static bool IdValido(const QString& nome);
};
