#pragma once

#include <vector>

#include "BlocoLib.h"
#include "LibObj.h"

// A category of the library: categories and blocks mixed, in folder-listing order; owned.
class ListaBlocosLib : public LibObj {
public:
    std::vector<LibObj*> itens;

    ListaBlocosLib() : LibObj(0) {}
    ~ListaBlocosLib() override;

    LibObj* AddNovo(int tipo); // a new empty category (0) or block (1), appended
    void AddBloco(BlocoLib* bloco);

    // The entry reached by following child indices from this category; null when out of range.
    LibObj* GetLibObj(const std::vector<int>& indices, std::size_t nivel = 0);
    // Depth-first: each category's entries in order, descending where a category stands.
    BlocoLib* GetBlocoPorNome(const QString& nome) const;
    // `chave` already lower-cased with "\" separators.
    BlocoLib* GetBlocoPorArquivo(const QString& chave) const;
};
