#pragma once

// The one shape of a module's table compiler: each placed block of the build read in order, with
// the build's error list, then the table. A package's compiler says how it reads one block and how
// it writes its table; Compilar walks the build.

#include <QStringList>

#include "ContratoModulo.h"

namespace kit {

class CompiladorModulo {
public:
    explicit CompiladorModulo(ListaErrosModulo& erros) : erros_(erros) {}
    virtual ~CompiladorModulo() = default;
    CompiladorModulo(const CompiladorModulo&) = delete;
    CompiladorModulo& operator=(const CompiladorModulo&) = delete;

    // Every block of the build, then the table into `codigo`. False at the first block that stops
    // the build, or when the table is refused.
    bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo) {
        for (LeituraEscritaModuloGenerica* bloco : blocos.itens)
            if (!AddBloco(bloco))
                return false;
        return GerarTabela(codigo);
    }

protected:
    // Reads one block, as the build's list holds it, with its error lines. A faulty block is kept,
    // flagged, for the table to refuse; false stops the build there.
    virtual bool AddBloco(LeituraEscritaModuloGenerica* bloco) = 0;
    // Replaces `codigo` with the table; false, leaving it as it was, when any block is flagged.
    virtual bool GerarTabela(QStringList& codigo) = 0;

    ListaErrosModulo& erros_;
};

} // namespace kit
