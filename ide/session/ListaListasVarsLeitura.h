#pragma once

#include "ListaVarsLeitura.h"

#include <memory>
#include <mutex>
#include <vector>

// The reader's set of read lists; every access takes its mutex.
class ListaListasVarsLeitura {
public:
    void Add(ListaVarsLeitura* lista);
    // Deletes the list with its variables; a list not in the set is left alone.
    void Remover(ListaVarsLeitura* lista);
    void Limpar();
    ListaVarsLeitura* GetLista(int i) const;
    int GetNumListas() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<ListaVarsLeitura>> listas_;
};
