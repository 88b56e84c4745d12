#pragma once

// A block's live data for the packages' tests: a small data memory, big-endian as the controller
// keeps it, with reads and writes that fail at chosen offsets, and every write kept in order.

#include <cstdint>
#include <set>
#include <vector>

#include <QString>
#include <QStringList>

#include "LeituraEscritaModuloDebugGenerica.h"

namespace kit {

class DebugFalso : public LeituraEscritaModuloDebugGenerica {
public:
    explicit DebugFalso(std::size_t tamanho = 64) : memoria(tamanho, 0) {}

    std::vector<std::uint8_t> memoria;
    // Offsets whose reads or writes fail (a write that fails changes nothing).
    std::set<int> falhasLeitura;
    std::set<int> falhasEscrita;
    // "Bool 5=1", "U32 1=42", "Float 0=21.5", "forcado=1": successful writes in order.
    QStringList escritas;
    // Each attempted write, failed ones too, in the same form.
    QStringList tentativas;
    bool forcado = false;

    // Setting up and reading back the memory, big-endian.
    void PorFloat(int offset, float valor);
    void PorU32(int offset, std::uint32_t valor);
    float FloatEm(int offset) const;
    std::uint32_t U32Em(int offset) const;

    void SetForcado(bool f) override;
    bool LerBool(int offset, bool* valor) override;
    bool LerU8(int offset, std::uint8_t* valor) override;
    bool LerS8(int offset, std::int8_t* valor) override;
    bool LerU16(int offset, std::uint16_t* valor) override;
    bool LerS16(int offset, std::int16_t* valor) override;
    bool LerU32(int offset, std::uint32_t* valor) override;
    bool LerS32(int offset, std::int32_t* valor) override;
    bool LerFloat(int offset, float* valor) override;
    bool EscreverBool(int offset, bool valor) override;
    bool EscreverU8(int offset, std::uint8_t valor) override;
    bool EscreverS8(int offset, std::int8_t valor) override;
    bool EscreverU16(int offset, std::uint16_t valor) override;
    bool EscreverS16(int offset, std::int16_t valor) override;
    bool EscreverU32(int offset, std::uint32_t valor) override;
    bool EscreverS32(int offset, std::int32_t valor) override;
    bool EscreverFloat(int offset, float valor) override;

private:
    bool Ler(int offset, int n, std::uint32_t& v) const;
    bool Escrever(int offset, int n, std::uint32_t v, const QString& registro);
};

} // namespace kit
