#pragma once

// Serves a ControladorSimulado over Modbus UDP and Modbus/TCP on 127.0.0.1 and over Modbus RTU on
// a pseudo-terminal, on a thread of its own, with faults injected into its replies on demand.

#include "ControladorSimulado.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <termios.h>
#include <thread>
#include <vector>

namespace sim {

enum class Falha {
    Nenhuma,
    Descartar,       // no reply
    Atrasar,         // the reply after `espera`
    Duplicar,        // the reply twice
    Corromper,       // a damaged reply: bad CRC (UDP, RTU) or a length byte that lies (TCP)
    TamanhoErrado,   // the reply's length byte lies, with a valid CRC
    CabecalhoErrado, // UDP: the header's protocol 7 and a length field that lies, the body intact
    UnidadeErrada,   // the reply from unit 0x21, with a valid CRC (RTU: another slave)
    TransacaoErrada, // the reply under another transaction id (RTU: from another slave) instead
    Excecao,         // an exception reply with `codigo`
    FecharConexao,   // TCP: the connection closed instead of a reply (others: no reply)
    Dividir,         // the reply in two writes, `corte` bytes first, `espera` apart
    Eco,             // RTU: the request handed back at once (an adapter that hears itself), then the reply
    EcoSemResposta,  // RTU: the request handed back at once, and no reply
    EcoJunto,        // RTU: the request handed back and the reply in one write, `espera` after the
                     // request (an adapter that hands bytes over in chunks)
    OutraOrigem,     // first a reply with status 3 from another port (UDP) or slave (RTU)
    Inundar,         // foreign replies every 5 ms for `espera`, never the right one
};

struct ParametrosFalha {
    int Vezes = 1; // how many replies in a row it affects
    std::chrono::milliseconds Espera{0};
    std::size_t Corte = 2;
    std::uint8_t Codigo = 4;
};

class ServidorSimulado {
public:
    explicit ServidorSimulado(ControladorSimulado& controlador, std::uint8_t escravo = 1);
    ~ServidorSimulado();
    ServidorSimulado(const ServidorSimulado&) = delete;
    ServidorSimulado& operator=(const ServidorSimulado&) = delete;

    // Each answers where it listens; 0 or empty when it could not start. Loopback only.
    std::uint16_t IniciarUdp(std::uint16_t porta = 0);
    std::uint16_t IniciarTcp(std::uint16_t porta = 0);
    std::string IniciarRtu(); // the path of the terminal the client opens

    void Injetar(Falha falha, ParametrosFalha p = {});
    // How long after a request the controller on the serial line starts its reply (5 ms unless
    // set; 0 answers as soon as the request is complete).
    void DefinirGiroRtu(std::chrono::milliseconds giro);
    // The serial adapter's echo of Eco and EcoSemResposta comes from the line, not from the
    // controller: the client's side calls OuvirTransmissaoRtu with each frame it is about to send,
    // so the echo is on the line while the frame goes out, as an adapter that hears itself hands it
    // back (a pseudo-terminal sends at once): when it returns, the echo is waiting on the client's
    // side. Without this, the controller writes the echo first.
    void EcoPelaLinha(bool pelaLinha = true);
    void OuvirTransmissaoRtu(const std::vector<std::uint8_t>& quadro);
    // A real controller starts its turnaround once the request's last byte is on the wire, and
    // the client looks at the line the moment it is out. On a busy machine the client's thread can
    // lose the processor between the two for longer than any turnaround; with this, the controller
    // starts its turnaround only once the client said it looked (OlhouALinha), so what a test
    // measures is the client's reading of the line, not the scheduler.
    void GiroAposOlhar();
    void OlhouALinha();
    // The line settings the client gave the terminal (speed, parity, stop bits), for tests.
    bool LinhaRtu(termios& t) const;
    int ConexoesAceitas() const { return conexoes_.load(); }

    void Parar();

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
    std::atomic<int> conexoes_{0};
};

} // namespace sim
