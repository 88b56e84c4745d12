#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "KyBlocoSNMC.h"

namespace snmc {

// The blocks of one build, their communities and the table they make.
class Compilador {
public:
    explicit Compilador(ListaErrosModulo& erros) : erros_(erros) {}

    void Adicionar(LeituraEscritaModuloGenerica& bloco);
    // The table into `saida`, rows in block order; false, writing nothing, when a block is faulty.
    bool Gerar(QStringList& saida);

private:
    ListaErrosModulo& erros_;
    QStringList communities_;
    std::vector<std::unique_ptr<KyBlocoSNMC>> blocos_;
};

} // namespace snmc
