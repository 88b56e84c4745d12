/*
 * Declares the UDP form of the Modbus interface and the settings block it is opened with. LerBloco
 * and EscreverBloco convert between the raw block and Configuracao through the single layout in
 * kBloco, so reading and writing cannot drift apart. The class fills in the opening and the
 * exchange steps of KyInterfaceModbus and adds register, identification and block reads on top.
 * Its socket, destination and transaction number are shared by those steps, so they serve one
 * exchange at a time.
 */
#pragma once

// Modbus UDP: the controller is addressed by its IPv4 address, unit 1, port 502; every datagram
// carries a 6-byte header, the frame body and its CRC.

#include "KyInterfaceModbus.h"

#include <ConfiguracaoUdp.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <array>
#include <string>

namespace udpmodbus {

inline constexpr int kTamanhoBloco = 136;

struct Configuracao : ConfiguracaoUdp {
    Configuracao() : ConfiguracaoUdp{500, 502, {}} {}
};
inline constexpr std::size_t kOffsetInterface = 6;
inline constexpr std::size_t kMaxCaracteresInterface = 64; // the terminating zero comes after
// The configuration block, little-endian: time-out (ms) per attempt, local port, local interface
// address as UTF-16 text; read to the end of the block, the zero included.
inline constexpr auto kBloco = BlocoUdp<Configuracao>(kTamanhoBloco, kOffsetInterface,
                                                      kMaxCaracteresInterface + 1, kMaxCaracteresInterface);
// 6 bytes before the text plus 65 UTF-16 units of 2 bytes make 136; changing an offset or the text
// length without the block size stops the build.
static_assert(kOffsetInterface + 2 * (kMaxCaracteresInterface + 1) == kTamanhoBloco);

class KyInterfaceUdpModbus : public KyInterfaceModbus {
public:
    // Iniciar increments before use, so the first frame carries the number after the initial one.
    KyInterfaceUdpModbus() : KyInterfaceModbus(kTamanhoBloco), transacao_(TransacaoInicial()) {}
    // A virtual call in a destructor goes no further down than this class, so this is the Close
    // declared here, run while the socket and the base's lock still exist.
    ~KyInterfaceUdpModbus() override { Close(); }

    bool Close() override;

    // valores must have room for quantidade registers; it is written only when the result is true.
    virtual bool ReadHoldingRegisters(unsigned endereco, std::uint16_t primeiro, unsigned quantidade,
                                      std::uint16_t* valores);
    virtual bool ReadInputRegisters(unsigned endereco, std::uint16_t primeiro, unsigned quantidade,
                                    std::uint16_t* valores);
    virtual bool WriteSingleRegister(unsigned endereco, std::uint16_t registro, std::uint16_t valor);
    virtual bool ReadDeviceIdentification(unsigned endereco, std::string& fabricante, std::string& produto,
                                          std::string& revisao);
    // tamanho goes in as the room in destino and comes out as the bytes written. True with tamanho
    // 0 can mean that the controller has no data, and numero may then be unset.
    virtual bool ReadBlock100(unsigned endereco, std::uint16_t primeiro, std::uint16_t segundo,
                              const std::tm& quando, std::uint8_t* destino, unsigned& tamanho,
                              std::uint16_t& numero);
    virtual bool ReadBlock101(unsigned endereco, std::uint16_t primeiro, std::uint16_t segundo,
                              const std::tm& quando, std::uint8_t* destino, unsigned& tamanho,
                              std::uint16_t& numero);

    // Tests reach a controller that listens on another port than 502.
    void DefinirPortaRemota(std::uint16_t porta) { portaRemota_ = porta; }

protected:
    bool Iniciar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& quadro) override;
    bool Enviar(const modbus::Bytes& quadro) override;
    std::optional<modbus::Veredito> Receber(const modbus::Bytes& corpo, modbus::Relogio::time_point prazo,
                                            modbus::Bytes& resposta) override;
    // The address is ignored because it already picks the controller as the IP destination; the
    // unit in the frame is the same for all of them.
    bool Unidade(unsigned, std::uint8_t& unidade) override {
        unidade = modbus::kUnidadeUdp;
        return true;
    }

private:
    bool Abrir(const std::uint8_t* bloco) override;
    bool LerRegistros(std::uint8_t funcao, unsigned endereco, std::uint16_t primeiro, unsigned quantidade,
                      std::uint16_t* valores);
    bool LerBlocoDados(std::uint8_t funcao, unsigned endereco, std::uint16_t primeiro, std::uint16_t segundo,
                       const std::tm& quando, std::uint8_t* destino, unsigned& tamanho,
                       std::uint16_t& numero);

    Configuracao config_;
    boost::asio::io_context io_;
    // Declared after io_, which it is built on: members are destroyed in reverse order, so the
    // socket goes first.
    boost::asio::ip::udp::socket socket_{io_};
    // The peer the socket was last connected to; Iniciar reconnects only when destino_ differs
    // from it.
    boost::asio::ip::udp::endpoint conectado_;
    boost::asio::ip::udp::endpoint destino_; // of the exchange under way
    std::array<std::uint8_t, modbus::kMaxDatagramaUdp> recebido_{};
    std::uint16_t transacao_;
    std::uint16_t portaRemota_ = modbus::kPortaModbus;
};

inline Configuracao LerBloco(const std::uint8_t* bloco) {
    return kBloco.Ler(bloco);
}

inline void EscreverBloco(const Configuracao& c, std::uint8_t* bloco) {
    kBloco.Escrever(c, bloco);
}

} // namespace udpmodbus
