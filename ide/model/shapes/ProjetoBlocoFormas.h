#pragma once

#include "ProjetoFormas.h"

#include <vector>

class VarBloco;

// A block project: its definitions, for the link dialog.
class ProjetoBlocoFormas : public ProjetoFormas {
public:
    virtual std::vector<const VarBloco*> Variaveis() const = 0;
    virtual std::vector<const VarBloco*> Configuracoes() const = 0;
    virtual std::vector<const VarBloco*> Acumuladores() const = 0;
    // Unbinds every link of the block drawing bound to the definition; false when the change was
    // refused (the refusal shown), nothing changed.
    virtual bool RemoverVarDosLinks(const VarBloco* definicao) = 0;
};
