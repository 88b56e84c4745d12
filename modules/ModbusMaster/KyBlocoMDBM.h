#pragma once

// One Modbus request of the controller: read and checked from the block's "mdbm" values and
// parameters, and its 17-byte row of the table (18 for the multi-register subtypes).

#include <cstdint>

#include <QString>

#include "ContratoModulo.h"

namespace kit {
class EmissorTabela;
}

namespace mdbm {

class KyBlocoMDBM {
public:
    // Subtype codes; bit 3 marks the multi-register ones.
    enum : std::uint8_t { tBit = 0, tInt = 1, tFloat = 2, tBitMult = 8, tIntMult = 9, tFloatMult = 10 };
    static constexpr std::uint8_t kMultiplo = 8;

    // Reads and checks the request; the first failure adds its line and leaves `erro` set.
    KyBlocoMDBM(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* erros);

    // The service's item of "MDBMServices", or "Error" without the list or beyond it.
    static QString GetNomeServico(LeituraEscritaModuloGenerica* bloco, std::uint8_t servico);
    bool ServicoRTU() const;
    // The row; throws kit::ErroTabela when a value does not fit its field.
    void EscreverTabela(kit::EmissorTabela& emissor) const;

    std::uint8_t modo = 0;
    std::uint8_t tipo = 0;
    std::uint8_t servico = 0;
    std::uint32_t enderecoEscravo = 0;
    std::uint32_t porta = 0;
    std::uint32_t unitId = 0;
    std::uint8_t funcao = 0;
    std::uint16_t registro = 0;
    std::uint8_t formato = 0;
    std::uint8_t ordemBytes = 0;
    QString nomeVar;
    QString descricao;
    bool erro = false;
    std::uint32_t intervalo = 0;
    std::int32_t deltaInteiro = 0;
    float deltaReal = 0;
    QString nomeServico;
    BlocoProjetoExe* objetoErro = nullptr;
    std::uint8_t numRegistros = 1;
    ListaErrosModulo* erros = nullptr;

private:
    bool Ler(LeituraEscritaModuloGenerica& bloco);
};

} // namespace mdbm
