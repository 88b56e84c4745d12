#pragma once

// The room display blocks of one build: each read and checked, then the module table.

#include <cstdint>

#include <QStringList>

#include "ContratoModulo.h"
#include "KyBlocoZEB0.h"
#include "ListaGenerica.h"

namespace zeb0 {

class CompiladorZEB0 {
public:
    explicit CompiladorZEB0(ListaErrosModulo& erros) : erros_(erros) {}

    // Reads the block and appends it, flagged when it is faulty or its number is taken by an
    // earlier block; answers the flag.
    bool AddBloco(LeituraEscritaModuloGenerica& bloco);
    bool ExisteInstancia(std::int32_t numero) const;
    // Replaces `codigo` with the table; false, leaving it as it was, when any block is flagged.
    bool GerarTabela(QStringList& codigo) const;

private:
    ListaErrosModulo& erros_;
    ListaGenerica<KyBlocoZEB0> blocos_;
};

} // namespace zeb0
