#pragma once

#include "ProjetoFormas.h"

#include <vector>

class VarBloco;

// A block project: its definitions, for the link dialog.
class ProjetoBlocoFormas : public ProjetoFormas {
public:
    virtual std::vector<VarBloco*> Variaveis() const = 0;
    virtual std::vector<VarBloco*> Configuracoes() const = 0;
    virtual std::vector<VarBloco*> Acumuladores() const = 0;
    // Unbinds every link of the block drawing bound to the definition.
    virtual void RemoverVarDosLinks(VarBloco* definicao) = 0;
};
