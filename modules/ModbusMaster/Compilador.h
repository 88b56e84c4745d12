#pragma once

// The requests of one build, in block order, and the text of __module_mdbm_table.

#include <QStringList>

#include "CompiladorModulo.h"
#include "KyBlocoMDBM.h"
#include "ListaGenerica.h"

namespace mdbm {

class Compilador : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

private:
    // Adds the block's request, faulty or not.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    bool GerarTabela(QStringList& codigo) override;

    ListaGenerica<KyBlocoMDBM> requisicoes_;
};

} // namespace mdbm
