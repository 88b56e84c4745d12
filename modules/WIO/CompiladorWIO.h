#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "CompiladorModulo.h"
#include "KyBlocoWIO.h"

namespace wio {

// The points of one build, in the order they were added, and the table they make.
class CompiladorWIO : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

private:
    // Reads the point and adds it; an id already taken marks it faulty with an error line.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    // The table into `codigo` (sorted by id); false, with `codigo` untouched, when a point is faulty.
    bool GerarTabela(QStringList& codigo) override;

    std::vector<std::unique_ptr<KyBlocoWIO>> pontos_;
};

} // namespace wio
