#pragma once

#include "DebugVarLista.h"

#include <memory>
#include <vector>

#include <QStringList>

// Every debug watch list of the folder "ListasDebug" beside the program, for the whole process.
class DebugVarListaCollection {
public:
    static DebugVarListaCollection* GetInstancia();
    static void Destruir();

    // Appends a list for every "*.list" file of the folder; lists already loaded stay.
    void Carregar(const QString& pasta);
    void Carregar(); // the folder "ListasDebug" of the program folder
    QString GetTexto(const QString& nomeLista, const QString& valor) const;
    // An empty entry, then each list's name in load order.
    void GetNomes(QStringList& nomes) const;
    int Count() const { return static_cast<int>(listas_.size()); }

private:
    std::vector<std::unique_ptr<DebugVarLista>> listas_;
};
