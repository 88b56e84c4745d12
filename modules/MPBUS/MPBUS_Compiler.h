#pragma once

#include <array>

#include <QStringList>

#include "CompiladorModulo.h"
#include "MPBUS_ItemList.h"

namespace mpbus {

// The three groups of data points of one build and the table they make.
class MPBUS_Compiler : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

private:
    // Binds the block's pins; false, with one error line on the block, at its first fault.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override { return AdicionarBloco(*bloco); }
    // Never refused: every fault stopped the build at its block.
    bool GerarTabela(QStringList& codigo) override {
        Gerar(codigo);
        return true;
    }

    bool AdicionarBloco(LeituraEscritaModuloGenerica& bloco);
    void Gerar(QStringList& codigo);
    bool Adicionar(LeituraEscritaModuloGenerica& bloco, quint8 endereco, int grupo, const char* pino,
                   quint8 comando, quint16 indice, float escala, quint8 tipo, quint8 formato);

    std::array<MPBUS_ItemList, 3> grupos_;
};

} // namespace mpbus
