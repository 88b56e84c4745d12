#pragma once

// One entry of the slave's register map: a run of registers from `endereco` that maps one block
// variable, read and checked from the block's "mdbs" values, and its six rows of the table.

#include <cstdint>

#include <QString>

#include "ContratoModulo.h"

namespace kit {
class EmissorTabela;
}

namespace mdbs {

class KyBloco {
public:
    // Type codes; 9 are the room display's period times, which have no "type" of their own.
    enum : std::uint8_t { tBit, tU8, tS8, tU16, tS16, tU32, tS32, tFloat, tSchedule, tHora, tNenhum = 255 };

    // An empty entry, for the room display expansions to fill.
    KyBloco() = default;
    // Reads and checks the block; the first failure adds its line and leaves `erro` set.
    KyBloco(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo* erros);

    int GetNumRegistros() const;
    QString GetNomeTipo() const;
    void EscreverTabela(kit::EmissorTabela& emissor) const;

    // The type code of a "type" text; false for none of the nine names.
    static bool LerTipo(const QString& texto, std::uint8_t& codigo);
    // A limit text into `inteiro` (codes 0 to 6, low 32 bits of a 64-bit integer) or `real` (code 7).
    bool LerLimite(const QString& texto, std::int32_t& inteiro, float& real);
    // "address" checked: an integer whose registers all lie within 0 to 9999. Adds the line on failure.
    static bool LerEndereco(LeituraEscritaModuloGenerica& bloco, int registros, std::int32_t& endereco,
                            ListaErrosModulo* erros);

    std::int32_t endereco = 0;
    std::int32_t numRegistros = 0;
    std::uint8_t tipo = tNenhum;
    QString nomeVar;
    bool escrita = false;
    bool config = false;
    bool registroModo = false;
    bool registroZEB = false;
    std::int32_t minimo = 0;
    std::int32_t maximo = 0;
    float minimoReal = 0;
    float maximoReal = 0;
    bool erro = false;
    BlocoProjetoExe* objetoErro = nullptr;
    ListaErrosModulo* erros = nullptr;

private:
    bool Ler(LeituraEscritaModuloGenerica& bloco);
    bool Falha(const QString& texto);
};

} // namespace mdbs
