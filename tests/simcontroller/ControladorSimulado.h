#pragma once

// A controller as the VM protocol sees it, for tests and for a person who points the IDE at it:
// identity, PMEM and DMEM, VM state, breakpoints, configuration block, module versions, the
// Modbus registers of the clock, and a log of every request. Thread-safe; no I/O here.

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

using Bytes = std::vector<std::uint8_t>;

struct Identidade {
    std::uint32_t EquipId = 0x00010203;
    std::uint32_t VersaoConfig = 2;
    std::string Texto1 = "Tarko";
    std::string Firmware = "3.14";
    std::string Texto3 = "SIM";
    std::string Texto4 = "0001";
    std::uint8_t Byte = 7;
    std::uint32_t TamanhoPMEM = 128 * 1024;
    std::uint32_t TamanhoDMEM = 16 * 1024;
    std::uint32_t Palavra1 = 0x11111111;
    std::uint32_t Palavra2 = 0x22222222;
    std::uint32_t TamanhoConfig = 512;
    bool InformaTamanhoConfig = true; // older firmware ends ReadID after the texts
};

// One request as it reached the controller.
struct Registro {
    char Transporte;         // 'U' UDP, 'T' TCP, 'R' RTU, 'B' BACnet/IP
    std::uint8_t Unidade;    // unit / slave byte
    std::uint8_t Funcao;     // Modbus function; BACnet: the confirmed service
    std::uint16_t Transacao; // UDP and TCP; BACnet: the invoke id
    Bytes Dados;             // function 106 and BACnet: the VM request; others: the data after the function
};

class ControladorSimulado {
public:
    explicit ControladorSimulado(Identidade id = {});

    // One VM request to its response (byte 0 echoes the command, byte 1 the status).
    Bytes AtenderVM(const Bytes& requisicao);
    // One Modbus body (unit, function, data; no CRC) to the reply body.
    Bytes AtenderModbus(const Bytes& corpo, char transporte, std::uint16_t transacao);
    // One VM request carried by a BACnet private transfer under an invoke id, logged.
    Bytes AtenderBacnet(const Bytes& requisicao, std::uint8_t invoke);

    // Module ids the controller knows, and whether it knows the command at all.
    void DefinirModulo(const std::string& id4, std::uint8_t versao);
    void DefinirSuportaModulos(bool suporta);
    void DefinirDebugHabilitado(bool habilitado);
    // The controller answers `comando` with `status` and does nothing else; status 0 lifts it.
    void DefinirRecusa(std::uint8_t comando, std::uint8_t status);

    // Views for tests.
    Bytes PMEM(std::uint32_t offset, std::uint32_t tamanho) const;
    Bytes DMEM(std::uint32_t offset, std::uint32_t tamanho) const;
    void EscreverDMEM(std::uint32_t offset, const Bytes& dados);
    Bytes ConfigAplicada() const;
    std::uint32_t Estado() const;
    std::uint16_t Registrador(std::uint16_t numero) const;
    std::vector<Registro> Log() const;
    std::size_t TamanhoLog() const;
    void LimparLog();
    const Identidade& Id() const { return id_; }

private:
    Bytes VM(const Bytes& r);

    mutable std::mutex mutex_;
    Identidade id_;
    Bytes pmem_, dmem_, config_, configAplicada_;
    std::uint32_t estado_ = 0;
    std::uint32_t pc_ = 0;
    std::uint32_t ciclos_ = 0;
    bool hwBreakpoint_ = false;
    std::uint32_t enderecoHw_ = 0;
    bool debug_ = true;
    bool suportaModulos_ = true;
    std::map<std::string, std::uint8_t> modulos_;
    std::map<std::uint8_t, std::uint8_t> recusas_;
    std::map<std::uint16_t, std::uint16_t> registradores_;
    std::vector<Registro> log_;
};

} // namespace sim
