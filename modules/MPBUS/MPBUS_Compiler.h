#pragma once

#include <array>

#include <QStringList>

#include "ContratoModulo.h"
#include "MPBUS_ItemList.h"

namespace mpbus {

// The three groups of data points of one build and the table they make.
class MPBUS_Compiler {
public:
    explicit MPBUS_Compiler(ListaErrosModulo& erros) : erros_(erros) {}

    // Binds the block's pins; false, with one error line on the block, at its first fault.
    bool AdicionarBloco(LeituraEscritaModuloGenerica& bloco);
    void Gerar(QStringList& codigo);

private:
    bool Adicionar(LeituraEscritaModuloGenerica& bloco, quint8 endereco, int grupo, const char* pino,
                   quint8 comando, quint16 indice, float escala, quint8 tipo, quint8 formato);

    ListaErrosModulo& erros_;
    std::array<MPBUS_ItemList, 3> grupos_;
};

} // namespace mpbus
