#pragma once

#include "ProjetoFormas.h"

#include <vector>

class VarLink;

// A block project: its definitions, for the link dialog.
class ProjetoBlocoFormas : public ProjetoFormas {
public:
    virtual std::vector<VarLink*> Variaveis() const = 0;
    virtual std::vector<VarLink*> Configuracoes() const = 0;
    virtual std::vector<VarLink*> Acumuladores() const = 0;
    // Unbinds every link of the block drawing bound to the definition.
    virtual void RemoverVarDosLinks(VarLink* definicao) = 0;
};
