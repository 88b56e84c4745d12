#pragma once

#include <QString>

#include "ListaGenerica.h"
#include "ModuloInfo.h"

// Every module package of the folder "Modulos", loaded once at start-up and kept loaded until
// shut-down; entries in file name order. Read-only after loading.
class ListaGlobalBPLs : public ListaGenerica<ModuloInfo> {
public:
    static ListaGlobalBPLs* GetInstancia(); // "Modulos" beside the program
    static void Destruir();                 // shut-down: unloads every package

    explicit ListaGlobalBPLs(const QString& pasta);
    ~ListaGlobalBPLs();

    // Loads every package and asks it _ModuleInfo; a package that cannot be loaded, or whose
    // _ModuleInfo answers no valid module id, is reported (string 185, its reason on a line of its
    // own) and skipped.
    void Carregar();

    ModuloInfo* GetModulo(const QString& nome) const; // exact; the first one found

private:
    QString pasta_;
};
