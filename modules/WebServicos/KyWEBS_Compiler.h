#pragma once

// The compile of one build: a reader per block, then the table.

#include <memory>
#include <vector>

#include <QStringList>

#include "CompiladorModulo.h"
#include "KyWEBS_BlocoBase.h"

namespace webs {

class KyWEBS_Compiler : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

private:
    // Reads the block by its kind. False, with a line on the block, for a kind that is missing or
    // unknown.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    bool GerarTabela(QStringList& codigo) override;

    std::vector<std::unique_ptr<KyWEBS_BlocoBase>> blocos_;
};

} // namespace webs
