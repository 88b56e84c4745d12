#pragma once

// A simulated controller served over BACnet/IP on loopback and a BacnetUdp transport from its
// package, bound to 127.0.0.1 on the simulator's port, with short waits.

#include "ControladorSimulado.h"
#include "KyInterfaceBacnetUdp.h"
#include "Pacote.h"
#include "ServidorBacnet.h"

#include <chrono>
#include <memory>
#include <string>

inline constexpr std::uint32_t kInstanciaTeste = 260001;
inline constexpr std::uint32_t kTimeoutBacnetMs = 150;
inline constexpr std::chrono::milliseconds kEsperaRoteadorTeste{150};

struct ConexaoBacnet {
    // rede 0: the controller on the local network; otherwise behind the simulated router.
    explicit ConexaoBacnet(std::uint16_t rede = 0, std::uint8_t tentativas = 3,
                           std::uint32_t timeoutMs = kTimeoutBacnetMs)
        : servidor(controlador, kInstanciaTeste, rede), pacote("BacnetUdp") {
        porta = servidor.Iniciar();
        transporte = pacote.Criar();
        if (transporte == nullptr || porta == 0)
            return;
        bacnetudp::Configuracao c;
        c.TimeoutMs = timeoutMs;
        c.PortaLocal = porta;
        c.Tentativas = tentativas;
        c.Interface = "127.0.0.1";
        std::uint8_t bloco[bacnetudp::kTamanhoBloco];
        bacnetudp::EscreverBloco(c, bloco);
        Bacnet()->DefinirEsperaRoteador(kEsperaRoteadorTeste);
        configurado = transporte->SetConfig(bloco, sizeof bloco);
    }

    ~ConexaoBacnet() {
        if (transporte != nullptr)
            pacote.Destruir(transporte);
        servidor.Parar();
    }

    bacnetudp::KyInterfaceBacnetUdp* Bacnet() const {
        return static_cast<bacnetudp::KyInterfaceBacnetUdp*>(transporte);
    }

    sim::ControladorSimulado controlador;
    sim::ServidorBacnet servidor;
    Pacote pacote;
    KyInterface* transporte = nullptr;
    std::uint16_t porta = 0;
    bool configurado = false;
};
