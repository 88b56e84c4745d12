#pragma once

#include <LeituraEscritaModuloDebugGenerica.h>

class BlocoProjetoExe;
class DebugExe;

// Live data of one placed block handed to a module package while debugging: offsets relative to
// the block's base address, reads through the reader's block cache, writes straight to DMEM.
// Without a running reader every read and write answers false.
class LeituraEscritaModuloDebug : public LeituraEscritaModuloDebugGenerica {
public:
    LeituraEscritaModuloDebug(DebugExe* exe, BlocoProjetoExe* bloco, int enderecoBase)
        : exe_(exe), bloco_(bloco), enderecoBase_(enderecoBase) {}
    virtual ~LeituraEscritaModuloDebug() = default;

    void SetForcado(bool forcado) override;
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
    template <typename T, typename F> bool Ler(int offset, T* valor, F ler);
    template <typename T, typename F> bool Escrever(int offset, T valor, F escrever);

    DebugExe* exe_;
    BlocoProjetoExe* bloco_;
    int enderecoBase_;
};
