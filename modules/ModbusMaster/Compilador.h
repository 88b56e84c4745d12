#pragma once

// The requests of one build, in block order, and the text of __module_mdbm_table.

#include <QStringList>

#include "ContratoModulo.h"
#include "KyBlocoMDBM.h"
#include "ListaGenerica.h"

namespace mdbm {

class Compilador {
public:
    explicit Compilador(ListaErrosModulo& erros) : erros_(erros) {}

    // Adds the block's request, faulty or not; answers whether it failed.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco);
    // Replaces `codigo` with the table; false, leaving it as it was, when any request failed.
    bool GerarTabela(QStringList& codigo);

private:
    ListaErrosModulo& erros_;
    ListaGenerica<KyBlocoMDBM> requisicoes_;
};

} // namespace mdbm
