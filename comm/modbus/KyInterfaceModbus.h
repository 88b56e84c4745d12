#pragma once

// Base of the three Modbus transports: VM requests in function 106, the clock in function 16.
// The base owns the exchange: attempts, one deadline per attempt and the verdict on what comes
// back; a package supplies only its framing and I/O (Iniciar, Enviar, Receber).

#include "ModbusQuadro.h"
#include "Prazo.h"

#include <KyInterfaceBase.h>

#include <chrono>
#include <optional>

class KyInterfaceModbus : public KyInterfaceBase {
public:
    bool Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                     std::uint8_t** resposta, unsigned* tamanhoResposta) override;
    void FreeResponse(std::uint8_t* resposta) override { delete[] resposta; }
    unsigned MaxBlockSize() override { return 128; }
    // Writes the PC's local date and time to the controller; the outcome is not reported.
    void TimeSync(unsigned endereco) override;

    virtual bool WriteMultipleRegisters(unsigned endereco, std::uint16_t primeiro,
                                        const std::uint16_t* valores, unsigned quantidade);

protected:
    using KyInterfaceBase::KyInterfaceBase;

    // Before the first attempt of an exchange: false when the transport cannot make it (not open,
    // no route); else quadro is the request body in the package's envelope.
    virtual bool Iniciar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& quadro) = 0;
    // Puts the frame on the link for one attempt; false loses this attempt only.
    virtual bool Enviar(const modbus::Bytes& quadro) = 0;
    // The next frame that arrives by prazo, judged against the request body (on Aceito, resposta
    // is the reply body without envelope); nothing when the attempt is over without one.
    virtual std::optional<modbus::Veredito>
    Receber(const modbus::Bytes& corpo, modbus::Relogio::time_point prazo, modbus::Bytes& resposta) = 0;
    // After the last attempt, whatever its outcome.
    virtual void Terminar() {}
    // How long each attempt waits for its reply: the package sets it from its block when it opens.
    std::chrono::milliseconds Timeout() const { return timeout_; }
    // The unit byte for a controller address, or false when the address cannot be one; by default
    // the address itself, up to 255.
    virtual bool Unidade(unsigned endereco, std::uint8_t& unidade);
    // A random first transaction number, for the framings that number their requests.
    static std::uint16_t TransacaoInicial();

    // One exchange with the transport lock held: true with the accepted reply body (no CRC),
    // normal or exception.
    bool Trocar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& resposta);
    // Request body in, reply body out, lock taken here; false on no reply or an exception reply.
    bool Operacao(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& resposta);

    std::chrono::milliseconds timeout_{0};
};
