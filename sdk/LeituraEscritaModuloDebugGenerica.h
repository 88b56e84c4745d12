#pragma once

#include <cstdint>

// Live data of one block on the controller while debugging. Offsets are relative to the block's
// base address in DMEM; every operation answers true exactly when the controller answered
// status 0, and a read delivers its value only then. Operations keep their order.
class LeituraEscritaModuloDebugGenerica {
public:
    virtual void SetForcado(bool forcado) = 0;
    virtual bool LerBool(int offset, bool* valor) = 0;
    virtual bool LerU8(int offset, std::uint8_t* valor) = 0;
    virtual bool LerS8(int offset, std::int8_t* valor) = 0;
    virtual bool LerU16(int offset, std::uint16_t* valor) = 0;
    virtual bool LerS16(int offset, std::int16_t* valor) = 0;
    virtual bool LerU32(int offset, std::uint32_t* valor) = 0;
    virtual bool LerS32(int offset, std::int32_t* valor) = 0;
    virtual bool LerFloat(int offset, float* valor) = 0;
    virtual bool EscreverBool(int offset, bool valor) = 0;
    virtual bool EscreverU8(int offset, std::uint8_t valor) = 0;
    virtual bool EscreverS8(int offset, std::int8_t valor) = 0;
    virtual bool EscreverU16(int offset, std::uint16_t valor) = 0;
    virtual bool EscreverS16(int offset, std::int16_t valor) = 0;
    virtual bool EscreverU32(int offset, std::uint32_t valor) = 0;
    virtual bool EscreverS32(int offset, std::int32_t valor) = 0;
    virtual bool EscreverFloat(int offset, float valor) = 0;

protected:
    LeituraEscritaModuloDebugGenerica() = default;
    LeituraEscritaModuloDebugGenerica(const LeituraEscritaModuloDebugGenerica&) = default;
    LeituraEscritaModuloDebugGenerica& operator=(const LeituraEscritaModuloDebugGenerica&) = default;
    ~LeituraEscritaModuloDebugGenerica() = default;
};
