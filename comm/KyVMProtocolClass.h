#pragma once

// Client side of the VM protocol: one request/response exchange per call over a transport it
// does not own. No lock of its own: each call is one transaction and the transport serialises.

#include "KyVMTipos.h"
#include <Exporta.h>
#include <KyInterface.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

class DRAVIK_VISIVEL KyVMProtocolClass {
public:
    explicit KyVMProtocolClass(KyInterface* transporte) : transporte_(transporte) {}

    int ReadID(unsigned endereco, KYVM_ID* id);
    int Run(unsigned endereco);
    int Halt(unsigned endereco);
    int Step(unsigned endereco);
    // Waits after the controller answered, whatever the status, so the flash erase can finish.
    int ErasePMEM(unsigned endereco);
    int WritePMEMBlock(unsigned endereco, std::uint32_t offset, const std::uint8_t* dados,
                       std::uint16_t tamanho);
    int ResetVM(unsigned endereco, bool executar);
    int ResetEQUIP(unsigned endereco);
    int ReadDMEM(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho, std::uint8_t* destino);
    int WriteDMEM(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho, const std::uint8_t* dados);
    int ReadPMEM(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho, std::uint8_t* destino);
    int ReadDSTACK(unsigned endereco, std::uint8_t quantidade, KYVM_DSTACKCELL* celulas);
    int ReadRSTACK(unsigned endereco, std::uint8_t quantidade, std::uint32_t* valores);
    int ReadSTATUS(unsigned endereco, KYVM_STATUS* status);
    int ReadREGS(unsigned endereco, KYVM_REGS* regs);
    int SetSWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM, std::uint8_t& original);
    int ClearSWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM, std::uint8_t original);
    int SetHWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM);
    // The PMEM address is not sent; callers pass 0.
    int ClearHWBreakpoint(unsigned endereco, std::uint32_t enderecoPMEM);
    int WriteConfigBlock(unsigned endereco, std::uint32_t offset, std::uint16_t tamanho,
                         const std::uint8_t* dados);
    int ApplyConfigs(unsigned endereco);
    // One version byte per name into versoes (sized by the caller); throws std::out_of_range
    // for a name shorter than four characters.
    int ReadModulesVersions(unsigned endereco, const std::vector<std::string>& nomes, std::uint8_t* versoes);
    // The transport's clock write; always 0, the outcome is not reported.
    int TimeSync(unsigned endereco);

    static std::uint32_t LoadU32(const std::uint8_t* p);
    static std::uint16_t LoadU16(const std::uint8_t* p);
    static void StoreU32(std::uint8_t* p, std::uint32_t v);
    static void StoreU16(std::uint8_t* p, std::uint16_t v);
    // The zero-terminated 8-bit text at dados + posicao, as UTF-8; posicao moves past its zero.
    // A text without a zero before tamanho takes the rest of the buffer.
    static std::string LoadStringA(const std::uint8_t* dados, std::size_t tamanho, std::size_t& posicao);

    // Tests shorten the product's wait after an erase through this.
    void DefinirEsperaErase(std::chrono::milliseconds espera) { esperaErase_ = espera; }

private:
    template <typename Decodificar>
    int Trocar(unsigned endereco, const std::vector<std::uint8_t>& requisicao, Decodificar&& decodificar);
    int TrocarStatus(unsigned endereco, const std::vector<std::uint8_t>& requisicao);

    KyInterface* transporte_;
    std::chrono::milliseconds esperaErase_{1000};
};
