#pragma once

// The requests of one build, in block order, their distinct devices, and the text of
// __module_bacc_table with its device storage.

#include <cstdint>
#include <vector>

#include <QStringList>

#include "ContratoModulo.h"
#include "KyBlocoBACC.h"
#include "ListaGenerica.h"

namespace bacc {

class Compilador {
public:
    explicit Compilador(ListaErrosModulo& erros) : erros_(erros) {}

    // Adds the block's request, faulty or not; answers whether it failed.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco);
    // Replaces `codigo` with the table; false, leaving it as it was, when any request failed.
    bool GerarTabela(QStringList& codigo);

    const std::vector<std::uint32_t>& Devices() const { return devices_; }

private:
    ListaErrosModulo& erros_;
    ListaGenerica<KyBlocoBACC> requisicoes_;
    // Device keys in order of first use.
    std::vector<std::uint32_t> devices_;
};

} // namespace bacc
