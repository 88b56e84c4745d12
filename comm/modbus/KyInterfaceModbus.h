#pragma once

// Base of the three Modbus transports: VM requests in function 106, the clock in function 16.
// A package supplies its framing and I/O through Trocar; the base builds the bodies, holds the
// transport lock for each whole operation and checks what comes back.

#include "KyInterface.h"
#include "ModbusQuadro.h"

#include <ctime>
#include <functional>
#include <mutex>

class KyInterfaceModbus : public KyInterface {
public:
    bool Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                     std::uint8_t** resposta, unsigned* tamanhoResposta) override;
    void FreeResponse(std::uint8_t* resposta) override { delete[] resposta; }
    unsigned MaxBlockSize() override { return 128; }
    // Writes the PC's local date and time to the controller; the outcome is not reported.
    void TimeSync(unsigned endereco) override;

    virtual bool WriteMultipleRegisters(unsigned endereco, std::uint16_t primeiro,
                                        const std::uint16_t* valores, unsigned quantidade);

    // Tests pin the clock that TimeSync reads.
    void DefinirRelogio(std::function<std::tm()> relogio) { relogio_ = std::move(relogio); }

protected:
    // One exchange with the transport lock held: sends the request body (unit, function, data)
    // and answers true with the accepted reply body (no CRC), normal or exception.
    virtual bool Trocar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& resposta) = 0;
    // The unit byte for a controller address, or false when the address cannot be one.
    virtual bool Unidade(unsigned endereco, std::uint8_t& unidade) = 0;

    // Request body in, reply body out, lock held; false on no reply or an exception reply.
    bool Operacao(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& resposta);

    std::mutex trava_;

private:
    std::function<std::tm()> relogio_;
};
