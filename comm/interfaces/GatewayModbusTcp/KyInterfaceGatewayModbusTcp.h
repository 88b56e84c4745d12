#pragma once

// Modbus/TCP through a gateway: MBAP header, no CRC, the controller's Modbus address as unit
// identifier. The connection is kept between requests or made around each one.

#include "KyInterfaceModbus.h"
#include "Prazo.h"

#include <BlocoConfig.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <array>

namespace gatewaymodbustcp {

inline constexpr int kTamanhoBloco = 16;

struct Configuracao {
    std::uint32_t TimeoutMs = 3000;
    std::uint16_t Porta = 502;
    std::uint32_t Gateway = 0; // IPv4, first octet in the most significant byte
    bool ManterConexao = false;
};
// The configuration block, little-endian. The padding bytes are neither read nor written.
inline constexpr bloco_config::Bloco<Configuracao, 4> kBloco{kTamanhoBloco,
                                                             bloco_config::Enchimento::Mantido,
                                                             {{0, &Configuracao::TimeoutMs},
                                                              {4, &Configuracao::Porta},
                                                              {8, &Configuracao::Gateway},
                                                              {12, &Configuracao::ManterConexao}}};

class KyInterfaceGatewayModbusTcp : public KyInterfaceModbus {
public:
    KyInterfaceGatewayModbusTcp() : KyInterfaceModbus(kTamanhoBloco), transacao_(TransacaoInicial()) {}
    ~KyInterfaceGatewayModbusTcp() override { Close(); }

    bool Close() override;

protected:
    bool Iniciar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& quadro) override;
    bool Enviar(const modbus::Bytes& quadro) override;
    std::optional<modbus::Veredito> Receber(const modbus::Bytes& corpo, modbus::Relogio::time_point prazo,
                                            modbus::Bytes& resposta) override;
    void Terminar() override;

private:
    // With the connection kept, connects now and answers whether that worked; either way each
    // exchange connects when it is not connected, until Close.
    bool Abrir(const std::uint8_t* bloco) override;
    bool Conectar();
    void Desconectar();
    bool Conectado() const { return socket_.is_open(); }
    // Exactly n bytes of the connection by prazo, through a buffer so that one receive usually
    // brings a whole reply.
    modbus::Leitura Ler(std::uint8_t* p, std::size_t n, modbus::Relogio::time_point prazo);

    bool preparado_ = false; // Open was called (whether it connected) and Close has not been since
    Configuracao config_;
    boost::asio::io_context io_;
    boost::asio::ip::tcp::socket socket_{io_};
    std::array<std::uint8_t, modbus::kCabecalhoMbap> cabecalho_{};
    std::array<std::uint8_t, modbus::kMaxCorpo> recebido_{};
    std::array<std::uint8_t, 2048> entrada_{};
    std::size_t inicioEntrada_ = 0, fimEntrada_ = 0;
    std::uint16_t transacao_;
};

inline Configuracao LerBloco(const std::uint8_t* bloco) {
    return kBloco.Ler(bloco);
}

inline void EscreverBloco(const Configuracao& c, std::uint8_t* bloco) {
    kBloco.Escrever(c, bloco);
}

} // namespace gatewaymodbustcp
