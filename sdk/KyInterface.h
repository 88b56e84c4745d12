#pragma once

// The transport contract: every interface package implements this class, and the VM protocol
// client drives it. Packages are built apart from the program, so the order of the virtual
// operations below is part of the contract and must not change.

#include <atomic>
#include <cstdint>

#include "Exporta.h"

// Visible, so that its type information is one and the same on both sides of the package boundary.
class DRAVIK_VISIVEL KyInterface {
public:
    KyInterface() = default;
    KyInterface(const KyInterface&) = delete;
    KyInterface& operator=(const KyInterface&) = delete;
    virtual ~KyInterface() = default;

    // Copies a configuration block of exactly the package's size; takes effect at the next Open.
    virtual bool SetConfig(const void* bloco, int tamanho) = 0;
    virtual bool Open() = 0;
    virtual bool Close() = 0;
    // One VM request to the controller at endereco. On success *resposta is a new buffer of
    // *tamanhoResposta bytes (byte 0, the status byte, then the payload), released only through
    // FreeResponse of this same object.
    virtual bool Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                             std::uint8_t** resposta, unsigned* tamanhoResposta) = 0;
    virtual bool IsOpen() { return aberto_; }
    virtual void FreeResponse(std::uint8_t* resposta) = 0;
    virtual unsigned MaxBlockSize() = 0;
    virtual void TimeSync(unsigned endereco) = 0;
    // Why the last Open failed, as the user should read it (a serial port names its number and
    // device); empty when it opened or the transport has nothing to add. Valid until the next call
    // on this object.
    virtual const char* ErroAbertura() { return ""; }
    // Why the last transaction failed, where the transport can tell (a device that did not answer
    // from one that answered with an error); empty otherwise. Valid until the next call on this
    // object.
    virtual const char* ErroTransacao() { return ""; }

protected:
    // Read by any session thread while the transport's own thread of work changes it.
    std::atomic<bool> aberto_{false};
};
