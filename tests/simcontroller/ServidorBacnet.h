#pragma once

// Serves a ControladorSimulado over BACnet/IP on loopback, on a thread of its own: answers Who-Is
// with I-Am and the VM private transfer with a Complex-ACK, records TimeSynchronization, and
// optionally stands for a router with the controller on a remote network behind it. Faults are
// injected into its replies on demand. It listens on a loopback address of its own and on the
// loopback broadcast address 127.255.255.255, both on one port; the client binds 127.0.0.1 on
// that same port, as BACnet/IP peers share one.

#include "ControladorSimulado.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <memory>
#include <vector>

namespace sim {

enum class FalhaBacnet {
    Nenhuma,
    Silencio,     // no reply to the private transfer
    SemIAm,       // no I-Am to Who-Is
    IAmAlheio,    // an I-Am for another instance instead, from another address
    Erro,         // an Error PDU
    Rejeitar,     // a Reject PDU
    Abortar,      // an Abort PDU
    InvokeAntigo, // the reply under the previous invoke id instead
    OutraOrigem,  // first a reply with VM status 3 from another address that names the controller
                  // as its source, then the right one
    IAmOutraRede, // the I-Am addressed to network 5 (a client drops it)
    IAmGlobal,    // the I-Am addressed to every network (a client takes it)
    Malformado,   // a truncated reply, then the right one
    SemIAmRouter, // the router does not answer Who-Is-Router-To-Network
};

struct ParametrosBacnet {
    int Vezes = 1; // how many replies in a row it affects
};

// One datagram as it crossed the simulated controller's sockets.
struct DatagramaBacnet {
    std::uint32_t OrigemIp;
    std::uint16_t OrigemPorta;
    std::uint32_t DestinoIp;
    std::uint16_t DestinoPorta;
    Bytes Dados;
};

class ServidorBacnet {
public:
    // rede 0: the controller is on the local network; otherwise it sits on that network behind
    // the simulated router.
    ServidorBacnet(ControladorSimulado& controlador, std::uint32_t instancia, std::uint16_t rede = 0);
    ~ServidorBacnet();
    ServidorBacnet(const ServidorBacnet&) = delete;
    ServidorBacnet& operator=(const ServidorBacnet&) = delete;

    // The shared port (0: any free one), or 0 when it could not start.
    std::uint16_t Iniciar(std::uint16_t porta = 0);
    void Parar();

    std::uint32_t Ip() const;        // where the device (or router) answers from
    std::uint32_t IpIntruso() const; // where injected foreign replies come from
    void Injetar(FalhaBacnet falha, ParametrosBacnet p = {});

    std::vector<std::tm> Relogios() const; // every TimeSynchronization received
    int WhoIsRecebidos() const;
    int WhoIsRouterRecebidos() const;
    std::vector<DatagramaBacnet> Trafego() const;

    // Sends a datagram from the intruder's address, for tests of what the client accepts.
    void EnviarComoIntruso(const Bytes& datagrama, std::uint32_t ip, std::uint16_t porta);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

} // namespace sim
