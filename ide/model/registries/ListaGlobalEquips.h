#pragma once

#include <QString>

#include "Equipamento.h"
#include "ListaGenerica.h"

// Every controller model the program knows: one entry per "*.equip" of the folder, in name order.
// Filled once at start-up, read-only afterwards.
class ListaGlobalEquips : public ListaGenerica<Equipamento> {
public:
    QString pasta;

    static ListaGlobalEquips* GetInstancia(); // "Equipamentos" beside the program
    static void Destruir();                   // shut-down

    explicit ListaGlobalEquips(const QString& pasta);
    ~ListaGlobalEquips();

    // Reads every description; a malformed one is reported (string 186) and skipped.
    void Carregar();

    Equipamento* GetEquipamentoPorArquivo(const QString& arquivo) const; // exact
    Equipamento* GetEquipamentoPorNome(const QString& nome) const;       // exact
};
