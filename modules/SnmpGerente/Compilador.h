#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "CompiladorModulo.h"
#include "KyBlocoSNMC.h"

namespace snmc {

// The blocks of one build, their communities and the table they make.
class Compilador : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

private:
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    // The table into `saida`, rows in block order; false, writing nothing, when a block is faulty.
    bool GerarTabela(QStringList& saida) override;

    QStringList communities_;
    std::vector<std::unique_ptr<KyBlocoSNMC>> blocos_;
};

} // namespace snmc
