#pragma once

// The requests of one build, in block order, their distinct devices, and the text of
// __module_bacc_table with its device storage.

#include <cstdint>
#include <vector>

#include <QStringList>

#include "CompiladorModulo.h"
#include "KyBlocoBACC.h"
#include "ListaGenerica.h"

namespace bacc {

class Compilador : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

    const std::vector<std::uint32_t>& Devices() const { return devices_; }

private:
    // Adds the block's request, faulty or not.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    bool GerarTabela(QStringList& codigo) override;

    ListaGenerica<KyBlocoBACC> requisicoes_;
    // Device keys in order of first use.
    std::vector<std::uint32_t> devices_;
};

} // namespace bacc
