#pragma once

#include <memory>
#include <vector>

#include <QStringList>

#include "KyBlocoWIO.h"

namespace wio {

// The points of one build, in the order they were added, and the table they make.
class CompiladorWIO {
public:
    explicit CompiladorWIO(ListaErrosModulo& erros) : erros_(erros) {}

    // Reads the point and adds it; an id already taken marks it faulty with an error line.
    void Adicionar(LeituraEscritaModuloGenerica& bloco);
    // The table into `codigo` (sorted by id); false, with `codigo` untouched, when a point is faulty.
    bool Gerar(QStringList& codigo);

private:
    ListaErrosModulo& erros_;
    std::vector<std::unique_ptr<KyBlocoWIO>> pontos_;
};

} // namespace wio
