#pragma once

// The placed blocks of a project, as a package's build gets them: each new block numbered from 1
// in the order added, owned by the list, and found again by the block an error line names.

#include <vector>

#include <QString>

#include "BlocoFalso.h"
#include "ContratoModulo.h"

namespace kit {

struct ProjetoFalso {
    ListaBlocosModulo blocos;
    std::vector<BlocoFalso*> b;

    // A new block "<nome>_<n>", added to the list.
    BlocoFalso& Novo(const QString& nome) {
        auto* bloco = new BlocoFalso(nome, static_cast<int>(b.size()) + 1);
        blocos.Add(bloco);
        b.push_back(bloco);
        return *bloco;
    }
    int Indice(const BlocoProjetoExe* bloco) const { return kit::Indice(b, bloco); }
};

} // namespace kit
