#pragma once

// A simulated controller and a transport configured to reach it with short waits, over each of
// the four transports: Modbus UDP, Modbus/TCP through a gateway (connection kept or made per
// request), Modbus RTU on a pseudo-terminal, and BACnet/IP on loopback (the controller on the
// local network or behind a router). The transports are built from their libraries, not loaded;
// every test that drives a transport against the simulated controller gets it here.

#include "ControladorSimulado.h"
#include "KyInterfaceBacnetUdp.h"
#include "KyInterfaceGatewayModbusTcp.h"
#include "KyInterfaceSerialModbusSerial.h"
#include "KyInterfaceUdpModbus.h"
#include "ServidorBacnet.h"
#include "ServidorSimulado.h"

#include <chrono>
#include <ctime>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

enum class Via { Udp, TcpMantida, TcpPorPedido, Rtu, Bacnet, BacnetRoteador };

inline constexpr Via kTodasAsVias[] = {Via::Udp, Via::TcpMantida, Via::TcpPorPedido,
                                       Via::Rtu, Via::Bacnet,     Via::BacnetRoteador};

inline const char* NomeVia(Via v) {
    switch (v) {
    case Via::Udp:
        return "Udp";
    case Via::TcpMantida:
        return "TcpMantida";
    case Via::TcpPorPedido:
        return "TcpPorPedido";
    case Via::Rtu:
        return "Rtu";
    case Via::Bacnet:
        return "Bacnet";
    default:
        return "BacnetRoteador";
    }
}

// The letter of a via in the tables' via lists.
inline char LetraVia(Via v) {
    return "UKPRBN"[static_cast<int>(v)];
}

inline bool EhBacnet(Via v) {
    return v == Via::Bacnet || v == Via::BacnetRoteador;
}

inline void PrintTo(Via v, std::ostream* os) {
    *os << NomeVia(v);
}

inline constexpr std::uint32_t kTimeoutTesteMs = 150;
inline constexpr std::uint32_t kInstanciaTeste = 260001;
inline constexpr std::uint16_t kRedeRemota = 5;
inline constexpr std::chrono::milliseconds kEsperaRoteadorTeste{150};
// On the serial line: how long a frame equal to the request waits for a frame after it, and how
// long the simulated controller takes to start its reply.
inline constexpr std::chrono::milliseconds kSeguinteRtuTeste{30};
inline constexpr std::chrono::milliseconds kGiroRtuTeste{20};

struct Conexao {
    explicit Conexao(Via v, std::uint32_t timeoutMs = kTimeoutTesteMs, std::uint8_t tentativasBacnet = 3,
                     const sim::Identidade& identidade = {})
        : via(v), controlador(identidade) {
        if (EhBacnet(v)) {
            servidorBacnet = std::make_unique<sim::ServidorBacnet>(controlador, kInstanciaTeste,
                                                                   v == Via::Bacnet ? 0 : kRedeRemota);
            porta = servidorBacnet->Iniciar();
            if (porta == 0)
                return;
            auto t = std::make_unique<bacnetudp::KyInterfaceBacnetUdp>();
            bacnetudp::Configuracao c;
            c.TimeoutMs = timeoutMs;
            c.PortaLocal = porta;
            c.Tentativas = tentativasBacnet;
            c.Interface = "127.0.0.1";
            std::uint8_t bloco[bacnetudp::kTamanhoBloco];
            bacnetudp::EscreverBloco(c, bloco);
            t->DefinirEsperaRoteador(kEsperaRoteadorTeste);
            configurado = t->SetConfig(bloco, sizeof bloco);
            endereco = kInstanciaTeste;
            transporte = std::move(t);
            return;
        }
        servidor = std::make_unique<sim::ServidorSimulado>(controlador, 1);
        switch (v) {
        case Via::Udp: {
            const auto remota = servidor->IniciarUdp();
            porta = remota;
            auto t = std::make_unique<udpmodbus::KyInterfaceUdpModbus>();
            udpmodbus::Configuracao c;
            c.TimeoutMs = timeoutMs;
            c.PortaLocal = 0; // any local port
            std::uint8_t bloco[udpmodbus::kTamanhoBloco];
            udpmodbus::EscreverBloco(c, bloco);
            t->DefinirPortaRemota(remota);
            configurado = remota != 0 && t->SetConfig(bloco, sizeof bloco);
            endereco = 0x7F000001;
            transporte = std::move(t);
            break;
        }
        case Via::TcpMantida:
        case Via::TcpPorPedido: {
            porta = servidor->IniciarTcp();
            auto t = std::make_unique<gatewaymodbustcp::KyInterfaceGatewayModbusTcp>();
            configurado = porta != 0 && ConfigurarGateway(*t, porta, v == Via::TcpMantida, timeoutMs);
            endereco = 1;
            transporte = std::move(t);
            break;
        }
        default: {
            const std::string terminal = servidor->IniciarRtu();
            servidor->DefinirGiroRtu(kGiroRtuTeste);
            auto t = std::make_unique<serialmodbus::KyInterfaceSerialModbusSerial>();
            serialmodbus::Configuracao c;
            c.TimeoutMs = timeoutMs;
            std::uint8_t bloco[serialmodbus::kTamanhoBloco];
            serialmodbus::EscreverBloco(c, bloco);
            t->DefinirDispositivo(terminal);
            servidor->EcoPelaLinha();
            servidor->GiroAposOlhar();
            t->DefinirLinha([s = servidor.get()](const modbus::Bytes& q) { s->OuvirTransmissaoRtu(q); });
            t->DefinirOlhar([s = servidor.get()] { s->OlhouALinha(); });
            t->DefinirEsperas(std::chrono::milliseconds(1), std::chrono::milliseconds(10), kSeguinteRtuTeste);
            configurado = !terminal.empty() && t->SetConfig(bloco, sizeof bloco);
            endereco = 1;
            transporte = std::move(t);
            break;
        }
        }
    }

    ~Conexao() {
        transporte.reset();
        servidor.reset();
        servidorBacnet.reset();
    }

    static bool ConfigurarGateway(KyInterface& t, std::uint16_t porta, bool manter,
                                  std::uint32_t timeoutMs = kTimeoutTesteMs) {
        gatewaymodbustcp::Configuracao c;
        c.TimeoutMs = timeoutMs;
        c.Porta = porta;
        c.Gateway = 0x7F000001;
        c.ManterConexao = manter;
        std::uint8_t bloco[gatewaymodbustcp::kTamanhoBloco] = {};
        gatewaymodbustcp::EscreverBloco(c, bloco);
        return t.SetConfig(bloco, sizeof bloco);
    }

    KyInterfaceModbus* Modbus() const { return dynamic_cast<KyInterfaceModbus*>(transporte.get()); }
    bacnetudp::KyInterfaceBacnetUdp* Bacnet() const {
        return dynamic_cast<bacnetudp::KyInterfaceBacnetUdp*>(transporte.get());
    }
    template <typename T> T* Como() const { return dynamic_cast<T*>(transporte.get()); }

    // Pins the clock the transport's time synchronisation reads.
    void DefinirRelogio(std::function<std::tm()> relogio) {
        if (auto* t = Como<KyInterfaceBase>())
            t->DefinirRelogio(std::move(relogio));
    }

    Via via;
    sim::ControladorSimulado controlador;
    std::unique_ptr<sim::ServidorSimulado> servidor;     // the Modbus vias
    std::unique_ptr<sim::ServidorBacnet> servidorBacnet; // the BACnet vias
    std::unique_ptr<KyInterface> transporte;
    unsigned endereco = 0;
    std::uint16_t porta = 0; // TCP: the gateway's; BACnet: the shared one; UDP: the controller's
    bool configurado = false;
};
