#pragma once

// One BACnet client request of the controller: read and checked from the block's "bacc" values
// and parameters, and its row of the table (20 bytes, 21 with a version byte).

#include <cstdint>

#include <QString>

#include "ContratoModulo.h"

namespace kit {
class EmissorTabela;
}

namespace bacc {

class KyBlocoBACC {
public:
    // Reads and checks the request; the first failure adds its line and leaves `erro` set.
    KyBlocoBACC(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* erros);

    // The request's device: its service above its instance.
    std::uint32_t ChaveDevice() const { return servico * 16777216u + deviceId; }
    // The row; throws kit::ErroTabela when a value does not fit its field.
    void EscreverTabela(kit::EmissorTabela& emissor) const;

    std::uint8_t tipo = 0;
    std::uint8_t subtipo = 0;
    std::uint8_t servico = 0;
    std::uint32_t deviceId = 0;
    std::uint32_t objeto = 0;
    std::uint32_t propriedade = 0;
    std::int32_t indice = -1;
    QString variavel;
    QString descricao;
    bool erro = false;
    std::uint32_t intervalo = 0;
    float deltaReal = 0;
    std::int32_t deltaInteiro = 0;
    bool lerReliability = true;
    bool usarRpm = true;
    std::uint32_t prioridadeEscrita = 0;
    std::int32_t indiceDevice = -1;
    std::uint8_t tipoEscrita = 0;
    BlocoProjetoExe* objetoBloco = nullptr;
    std::int32_t versao = 0;

private:
    bool Ler(LeituraEscritaModuloGenerica& bloco);

    ListaErrosModulo* erros_ = nullptr;
};

} // namespace bacc
