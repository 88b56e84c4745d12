#pragma once

// The compile of one build: a reader per block, then the table.

#include <memory>
#include <vector>

#include <QStringList>

#include "ContratoModulo.h"
#include "KyWEBS_BlocoBase.h"

namespace webs {

class KyWEBS_Compiler {
public:
    explicit KyWEBS_Compiler(ListaErrosModulo& erros) : erros_(erros) {}

    // Reads the block by its kind. False, with a line on the block, for a kind that is missing or
    // unknown: the build stops there. A block that reads with faults is kept, flagged.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco);
    // False, `codigo` untouched, when any block is flagged.
    bool GerarTabela(QStringList& codigo);

private:
    ListaErrosModulo& erros_;
    std::vector<std::unique_ptr<KyWEBS_BlocoBase>> blocos_;
};

} // namespace webs
