#pragma once

// A simulated controller and a transport from its package, configured to reach it over one of
// the three Modbus transports with short waits.

#include "ControladorSimulado.h"
#include "KyInterfaceGatewayModbusTcp.h"
#include "KyInterfaceSerialModbusSerial.h"
#include "KyInterfaceUdpModbus.h"
#include "Pacote.h"
#include "ServidorSimulado.h"

#include <FluxoBytes.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

enum class Via { Udp, TcpMantida, TcpPorPedido, Rtu };

inline const char* NomeVia(Via v) {
    switch (v) {
    case Via::Udp:
        return "Udp";
    case Via::TcpMantida:
        return "TcpMantida";
    case Via::TcpPorPedido:
        return "TcpPorPedido";
    default:
        return "Rtu";
    }
}

inline void PrintTo(Via v, std::ostream* os) {
    *os << NomeVia(v);
}

inline constexpr std::uint32_t kTimeoutTesteMs = 150;

struct Conexao {
    explicit Conexao(Via v, std::uint32_t timeoutMs = kTimeoutTesteMs)
        : via(v), servidor(std::make_unique<sim::ServidorSimulado>(controlador, 1)),
          pacote(v == Via::Udp   ? "UdpModbus"
                 : v == Via::Rtu ? "SerialModbus"
                                 : "GatewayModbusTcp") {
        transporte = pacote.Criar();
        if (transporte == nullptr) return;
        std::string bloco = pacote.Bloco();
        auto* b = reinterpret_cast<std::uint8_t*>(bloco.data());
        switch (v) {
        case Via::Udp: {
            const auto porta = servidor->IniciarUdp();
            fluxo::GravarU32LE(b, timeoutMs);
            fluxo::GravarU16LE(b + 4, 0); // any local port
            static_cast<udpmodbus::KyInterfaceUdpModbus*>(transporte)->DefinirPortaRemota(porta);
            endereco = 0x7F000001;
            break;
        }
        case Via::TcpMantida:
        case Via::TcpPorPedido:
            porta = servidor->IniciarTcp();
            fluxo::GravarU32LE(b, timeoutMs);
            fluxo::GravarU16LE(b + 4, porta);
            fluxo::GravarU32LE(b + 8, 0x7F000001);
            b[12] = v == Via::TcpMantida ? 1 : 0;
            endereco = 1;
            break;
        case Via::Rtu: {
            const std::string terminal = servidor->IniciarRtu();
            fluxo::GravarU32LE(b + 16, timeoutMs);
            auto* serial = static_cast<serialmodbus::KyInterfaceSerialModbusSerial*>(transporte);
            serial->DefinirDispositivo(terminal);
            serial->DefinirEsperas(std::chrono::milliseconds(1), std::chrono::milliseconds(10));
            endereco = 1;
            break;
        }
        }
        configurado = transporte->SetConfig(bloco.data(), static_cast<int>(bloco.size()));
    }

    ~Conexao() {
        if (transporte != nullptr) pacote.Destruir(transporte);
        servidor.reset();
    }

    KyInterfaceModbus* Modbus() const { return static_cast<KyInterfaceModbus*>(transporte); }

    Via via;
    sim::ControladorSimulado controlador;
    std::unique_ptr<sim::ServidorSimulado> servidor;
    Pacote pacote;
    KyInterface* transporte = nullptr;
    unsigned endereco = 0;
    std::uint16_t porta = 0;
    bool configurado = false;
};
