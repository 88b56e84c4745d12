#pragma once

// The room display blocks of one build: each read and checked, then the module table.

#include <cstdint>

#include <QStringList>

#include "CompiladorModulo.h"
#include "KyBlocoZEB0.h"
#include "ListaGenerica.h"

namespace zeb0 {

class CompiladorZEB0 : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

    bool ExisteInstancia(std::int32_t numero) const;

private:
    // Reads the block (a null one is passed over) and appends it, flagged when it is faulty or
    // its number is taken by an earlier block.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    bool GerarTabela(QStringList& codigo) override;

    ListaGenerica<KyBlocoZEB0> blocos_;
};

} // namespace zeb0
