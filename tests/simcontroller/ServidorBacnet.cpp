/*
 * Puts the simulated controller on BACnet/IP over loopback, directly or as if behind a router when
 * a network number is given. Three UDP sockets share one port: one receives and replies, one
 * receives broadcasts, and one only sends, as a stranger. A single thread runs the handlers: each
 * datagram is recorded, parsed and answered, and a VM request goes to the controller on the way. A
 * test arms one fault at a time to spoil the replies; that fault, the counters and the records are
 * shared with the test's thread under a mutex.
 */
#include "ServidorBacnet.h"

#include <BacnetQuadro.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/post.hpp>

#include <array>
#include <mutex>
#include <thread>

namespace sim {

namespace asio = boost::asio;
using asio::ip::udp;
using bacnet::BacnetAddress;

namespace {
// The addresses differ so that a client can tell by the source alone whether a reply came from the
// device or from the stranger.
constexpr std::uint32_t kIpDispositivo = 0x7F000002; // 127.0.0.2
constexpr std::uint32_t kIpIntruso = 0x7F000003;     // 127.0.0.3
constexpr std::uint32_t kIpDifusao = 0x7FFFFFFF;     // 127.255.255.255
// The controller's MAC on the remote network (a one-byte field-bus address).
constexpr std::uint8_t kMacRemota = 0x2A;
} // namespace

// The io_context is declared before the work guard and the sockets because they are built on it
// and must be destroyed before it.
struct ServidorBacnet::Impl {
    Impl(ControladorSimulado& c, std::uint32_t i, std::uint16_t r) : ctrl(c), instancia(i), rede(r) {
        // This address matters only when the network number is not 0; otherwise the controller is
        // addressed directly.
        remoto.Rede = rede;
        remoto.Tamanho = 1;
        remoto.Mac[0] = kMacRemota;
    }

    ControladorSimulado& ctrl;
    std::uint32_t instancia;
    std::uint16_t rede;
    BacnetAddress remoto;
    std::uint16_t porta = 0;

    asio::io_context io;
    // Keeps run() from returning while no operation is pending.
    asio::executor_work_guard<asio::io_context::executor_type> trabalho = asio::make_work_guard(io);
    std::thread linha;
    udp::socket unicast{io}, difusao{io}, intruso{io};
    std::array<std::uint8_t, 2048> bufUnicast{}, bufDifusao{};
    udp::endpoint origemUnicast, origemDifusao;

    // Guards the fault and its parameters, the clocks, the counters and the traffic. The sockets
    // and the buffers are left to the service thread once it runs.
    mutable std::mutex mutex;
    FalhaBacnet falha = FalhaBacnet::Nenhuma;
    ParametrosBacnet params;
    std::vector<std::tm> relogios;
    int whoIs = 0, whoIsRouter = 0;
    std::vector<DatagramaBacnet> trafego;

    // Records both directions, with addresses as integers. It takes the mutex, so callers must not
    // hold it.
    void Registrar(const udp::endpoint& de, const udp::endpoint& para, const std::uint8_t* d, std::size_t n) {
        std::lock_guard<std::mutex> trava(mutex);
        trafego.push_back({de.address().to_v4().to_uint(), de.port(), para.address().to_v4().to_uint(),
                           para.port(), Bytes(d, d + n)});
    }

    // Frames the message as a unicast datagram, even when it answers a broadcast.
    void Enviar(udp::socket& s, const Bytes& npdu, const udp::endpoint& para) {
        const Bytes d = bacnet::Bvlc(bacnet::kBvlcUnicast, npdu);
        EnviarCru(s, d, para);
    }

    // Sends the bytes as given, with no framing, which lets a deliberately wrong datagram through.
    void EnviarCru(udp::socket& s, const Bytes& d, const udp::endpoint& para) {
        boost::system::error_code ec;
        // Recorded before sending: by the time the peer has the datagram, Trafego already shows
        // it. Send errors are dropped, so the record tells what was attempted.
        Registrar(s.local_endpoint(ec), para, d.data(), d.size());
        s.send_to(asio::buffer(d), para, 0, ec);
    }

    // The fault for this event when it is one of those given; counts it down.
    FalhaBacnet Tomar(std::initializer_list<FalhaBacnet> aplicaveis) {
        // A fault that is not in the list stays armed for its own kind of event: SemIAm survives
        // any number of VM requests.
        std::lock_guard<std::mutex> trava(mutex);
        for (FalhaBacnet f : aplicaveis)
            if (f == falha) {
                // With Vezes at 2, the first event leaves 1, the second leaves 0 and disarms the
                // fault, and the third is answered normally. A value of 0 or less still spoils one
                // event.
                if (--params.Vezes <= 0)
                    falha = FalhaBacnet::Nenhuma;
                return f;
            }
        return FalhaBacnet::Nenhuma;
    }

    // The NPDU header of what the controller sends: through the router it names its origin.
    Bytes Cabecalho() const { return bacnet::CabecalhoNpdu(false, nullptr, rede != 0 ? &remoto : nullptr); }

    // Whether an APDU is addressed to the controller: directly, or through the router.
    bool ParaMim(const bacnet::Npdu& n, bool difusaoPermitida) const {
        // A message to the global network is accepted only where the caller allows it, as for
        // Who-Is.
        if (n.TemDestino && n.Destino.Rede == bacnet::kRedeGlobal)
            return difusaoPermitida;
        // Without a router, a message that names any other destination network is not for this
        // controller.
        if (rede == 0)
            return !n.TemDestino;
        return n.TemDestino && n.Destino == remoto;
    }

    // The buffer and the origin are filled after this call returns, so they must be members that
    // outlive the operation. Each socket has one receive pending at a time, so its buffer is not
    // overwritten while being handled.
    void Receber(udp::socket& s, std::array<std::uint8_t, 2048>& buf, udp::endpoint& origem) {
        s.async_receive_from(asio::buffer(buf), origem,
                             [this, &s, &buf, &origem](const boost::system::error_code& ec, std::size_t n) {
                                 // Closing the socket cancels the receive and ends the chain here;
                                 // after any other error the socket goes on listening.
                                 if (ec == asio::error::operation_aborted)
                                     return;
                                 if (!ec) {
                                     boost::system::error_code e;
                                     // Recorded before parsing, so datagrams that cannot be read
                                     // appear in the traffic too.
                                     Registrar(origem, s.local_endpoint(e), buf.data(), n);
                                     Atender(buf.data(), n, origem);
                                 }
                                 // Asks for the next datagram only once this one has been dealt
                                 // with.
                                 Receber(s, buf, origem);
                             });
    }

    // Sorts a datagram by kind: a router query, Who-Is, a time synchronisation or a confirmed
    // request. Whatever is unreadable or meant for another is dropped without a reply.
    void Atender(const std::uint8_t* d, std::size_t n, const udp::endpoint& origem) {
        bacnet::Npdu npdu;
        if (!bacnet::LerDatagrama(d, n, origem.address().to_v4().to_uint(), origem.port(), npdu))
            return;
        if (npdu.Rede) {
            if (npdu.TipoRede != bacnet::kWhoIsRouter)
                return;
            {
                std::lock_guard<std::mutex> trava(mutex);
                // Counted before deciding on a reply, so a test also sees the queries left
                // unanswered.
                ++whoIsRouter;
            }
            const bool pedida =
                npdu.TamanhoDados == 0 || (npdu.TamanhoDados == 2 && fluxo::LerU16BE(npdu.Dados) == rede);
            // The fault is asked for last: a query that would get no reply anyway does not use it
            // up.
            if (rede != 0 && pedida && Tomar({FalhaBacnet::SemIAmRouter}) == FalhaBacnet::Nenhuma)
                Enviar(unicast, bacnet::IAmRouter({rede}), origem);
            return;
        }
        const std::uint8_t* apdu = npdu.Dados;
        const std::size_t tamanho = npdu.TamanhoDados;
        // The type and the service are read from the first two bytes.
        if (tamanho < 2)
            return;
        const std::uint8_t tipo = apdu[0] >> 4;
        if (tipo == bacnet::kApduNaoConfirmado && apdu[1] == bacnet::kServicoWhoIs) {
            std::uint32_t menor, maior;
            if (!bacnet::LerWhoIs(apdu, tamanho, menor, maior) || !ParaMim(npdu, true))
                return;
            {
                std::lock_guard<std::mutex> trava(mutex);
                // Counts readable queries that reach this controller, including those whose range
                // leaves it out.
                ++whoIs;
            }
            if (instancia < menor || instancia > maior)
                return;
            // Comes after the range test, so a fault is spent only on a query that would have been
            // answered.
            const FalhaBacnet falhaIAm = Tomar({FalhaBacnet::SemIAm, FalhaBacnet::IAmAlheio,
                                                FalhaBacnet::IAmOutraRede, FalhaBacnet::IAmGlobal});
            switch (falhaIAm) {
            case FalhaBacnet::SemIAm:
                return;
            case FalhaBacnet::IAmAlheio: {
                Bytes f = bacnet::CabecalhoNpdu(false, nullptr);
                // Another device answers in its place: the next instance number, from the
                // stranger's address.
                const Bytes a = bacnet::IAm(instancia + 1, bacnet::kVendorId);
                f.insert(f.end(), a.begin(), a.end());
                Enviar(intruso, f, origem);
                return;
            }
            case FalhaBacnet::IAmOutraRede:
            case FalhaBacnet::IAmGlobal: {
                // Both faults send the controller's true identity and differ only in the
                // destination written in the header: network 5 or the global one.
                const bool global = falhaIAm == FalhaBacnet::IAmGlobal;
                const BacnetAddress destino{global ? bacnet::kRedeGlobal : std::uint16_t{5}, 0, {}};
                Bytes f = bacnet::CabecalhoNpdu(false, &destino, rede != 0 ? &remoto : nullptr);
                const Bytes a = bacnet::IAm(instancia, bacnet::kVendorId);
                f.insert(f.end(), a.begin(), a.end());
                Enviar(unicast, f, origem);
                return;
            }
            default:
                break;
            }
            Bytes f = Cabecalho();
            const Bytes a = bacnet::IAm(instancia, bacnet::kVendorId);
            f.insert(f.end(), a.begin(), a.end());
            Enviar(unicast, f, origem);
            return;
        }
        if (tipo == bacnet::kApduNaoConfirmado && apdu[1] == bacnet::kServicoTimeSync) {
            std::tm quando;
            // The two bytes skipped are the type and the service. The time is only kept for the
            // test to read; the controller's registers do not change.
            if (ParaMim(npdu, false) && bacnet::LerTimeSync(apdu + 2, tamanho - 2, quando)) {
                std::lock_guard<std::mutex> trava(mutex);
                relogios.push_back(quando);
            }
            return;
        }
        // Four bytes are needed because the invoke id and the service are at positions 2 and 3.
        if (tipo != bacnet::kApduConfirmado || tamanho < 4 || !ParaMim(npdu, false))
            return;
        const std::uint8_t invoke = apdu[2], servico = apdu[3];
        // Puts the controller's own header before a reply and sends it to whoever asked.
        auto responder = [&](const Bytes& r, udp::socket& s) {
            Bytes f = Cabecalho();
            f.insert(f.end(), r.begin(), r.end());
            Enviar(s, f, origem);
        };
        const std::uint8_t* vm = nullptr;
        std::size_t n2 = 0;
        if (servico != bacnet::kServicoPrivado) {
            // This refusal and the next return before the controller is called and before a fault
            // is taken, so neither is affected.
            responder(bacnet::Reject(invoke, 9), unicast); // unrecognized service
            return;
        }
        if (!bacnet::LerPrivado(apdu + 4, tamanho - 4, bacnet::kVendorId, bacnet::kServicoVM, vm, n2)) {
            responder(bacnet::Erro(invoke, servico, 5, 0), unicast);
            return;
        }
        // The request runs before the fault is chosen. Even under Silencio a write takes effect
        // and is logged, so a client that repeats it makes the controller run it twice.
        const Bytes resposta = ctrl.AtenderBacnet(Bytes(vm, vm + n2), invoke);
        const Bytes ack = bacnet::ComplexAckPrivado(invoke, bacnet::kVendorId, bacnet::kServicoVM, resposta);
        switch (Tomar({FalhaBacnet::Silencio, FalhaBacnet::Erro, FalhaBacnet::Rejeitar, FalhaBacnet::Abortar,
                       FalhaBacnet::InvokeAntigo, FalhaBacnet::OutraOrigem, FalhaBacnet::Malformado})) {
        case FalhaBacnet::Silencio:
            return;
        case FalhaBacnet::Erro:
            return responder(bacnet::Erro(invoke, servico, 5, 0), unicast);
        case FalhaBacnet::Rejeitar:
            return responder(bacnet::Reject(invoke, 0), unicast);
        case FalhaBacnet::Abortar:
            return responder(bacnet::Abort(invoke, 0), unicast);
        case FalhaBacnet::InvokeAntigo:
            // Only the reply with the previous id goes out; the right one is withheld. The cast
            // makes the id before 0 be 255.
            return responder(bacnet::ComplexAckPrivado(static_cast<std::uint8_t>(invoke - 1),
                                                       bacnet::kVendorId, bacnet::kServicoVM, resposta),
                             unicast);
        case FalhaBacnet::OutraOrigem: {
            Bytes estranha = resposta;
            // The copy carries another status, so a client that took the stranger's reply for the
            // real one would show it in its result. The true reply still follows, after the
            // switch.
            if (estranha.size() >= 2)
                estranha[1] = 3;
            // The source field names the controller (its own address, or the remote one).
            const BacnetAddress eu = rede != 0 ? remoto : BacnetAddress::Ip(kIpDispositivo, porta);
            Bytes f = bacnet::CabecalhoNpdu(false, nullptr, &eu);
            const Bytes r =
                bacnet::ComplexAckPrivado(invoke, bacnet::kVendorId, bacnet::kServicoVM, estranha);
            f.insert(f.end(), r.begin(), r.end());
            Enviar(intruso, f, origem);
            break;
        }
        case FalhaBacnet::Malformado: {
            // The octet string claims more bytes than the datagram holds.
            Bytes f = Cabecalho();
            // Three bytes are cut from the end of a finished reply, leaving its inner length as it
            // was. The whole reply follows, so the client can recover from the bad one.
            f.insert(f.end(), ack.begin(), ack.end() - 3);
            EnviarCru(unicast, bacnet::Bvlc(bacnet::kBvlcUnicast, f), origem);
            break;
        }
        default:
            break;
        }
        // Reached with no fault, and also after the two faults that send something extra first.
        responder(ack, unicast);
    }
};

ServidorBacnet::ServidorBacnet(ControladorSimulado& controlador, std::uint32_t instancia, std::uint16_t rede)
    : impl_(std::make_unique<Impl>(controlador, instancia, rede)) {}

// The thread uses the implementation, so it must be joined before that is destroyed.
ServidorBacnet::~ServidorBacnet() {
    Parar();
}

std::uint16_t ServidorBacnet::Iniciar(std::uint16_t porta) {
    // One port on three loopback addresses; another process may hold a free one on one of them.
    for (int tentativa = 0; tentativa < (porta == 0 ? 20 : 1); ++tentativa) {
        boost::system::error_code ec;
        Impl& i = *impl_;
        // An attempt that failed halfway leaves sockets open, and they must be closed before being
        // opened again.
        for (udp::socket* s : {&i.unicast, &i.difusao, &i.intruso})
            s->close(ec);
        ec.clear();
        i.unicast.open(udp::v4(), ec);
        if (!ec)
            i.unicast.bind(udp::endpoint(asio::ip::address_v4(kIpDispositivo), porta), ec);
        // A failure on the first address ends the search at once; only a port taken on the other
        // addresses leads to another attempt.
        if (ec)
            return 0;
        // With port 0 the system has just picked one; the other sockets must bind that same
        // number.
        const std::uint16_t p = i.unicast.local_endpoint().port();
        i.difusao.open(udp::v4(), ec);
        if (!ec)
            i.difusao.bind(udp::endpoint(asio::ip::address_v4(kIpDifusao), p), ec);
        if (!ec)
            i.intruso.open(udp::v4(), ec);
        if (!ec)
            i.intruso.bind(udp::endpoint(asio::ip::address_v4(kIpIntruso), p), ec);
        if (!ec && porta == 0) {
            // The client binds 127.0.0.1 on this port next: take a port free there too.
            udp::socket prova(i.io);
            // The probe is closed at the end of this block, leaving the port free for the client.
            prova.open(udp::v4(), ec);
            if (!ec)
                prova.bind(udp::endpoint(asio::ip::address_v4::loopback(), p), ec);
        }
        // With a port given by the caller there is no second attempt, and the result is 0.
        if (ec)
            continue;
        // Set before the thread starts, since the handlers read it without a lock.
        i.porta = p;
        // The receives are queued first, so the thread finds work as soon as it runs.
        i.Receber(i.unicast, i.bufUnicast, i.origemUnicast);
        i.Receber(i.difusao, i.bufDifusao, i.origemDifusao);
        if (!i.linha.joinable())
            i.linha = std::thread([&i] { i.io.run(); });
        return p;
    }
    return 0;
}

void ServidorBacnet::Parar() {
    if (!impl_)
        return;
    // Stopping makes run() return in spite of the work guard and the pending receives. After the
    // join no handler is running. A second call finds nothing to join.
    impl_->io.stop();
    if (impl_->linha.joinable())
        impl_->linha.join();
}

// The address as an integer in host order, the form the traffic records use.
std::uint32_t ServidorBacnet::Ip() const {
    return kIpDispositivo;
}

std::uint32_t ServidorBacnet::IpIntruso() const {
    return kIpIntruso;
}

// Replaces whatever was armed, together with its count; Nenhuma disarms it.
void ServidorBacnet::Injetar(FalhaBacnet falha, ParametrosBacnet p) {
    std::lock_guard<std::mutex> trava(impl_->mutex);
    impl_->falha = falha;
    impl_->params = p;
}

// The times received, in order of arrival, as a copy.
std::vector<std::tm> ServidorBacnet::Relogios() const {
    std::lock_guard<std::mutex> trava(impl_->mutex);
    return impl_->relogios;
}

// Who-Is queries with an unreadable range or for another network are not included.
int ServidorBacnet::WhoIsRecebidos() const {
    std::lock_guard<std::mutex> trava(impl_->mutex);
    return impl_->whoIs;
}

int ServidorBacnet::WhoIsRouterRecebidos() const {
    std::lock_guard<std::mutex> trava(impl_->mutex);
    return impl_->whoIsRouter;
}

// A copy of both directions in the order recorded, including what the stranger sent.
std::vector<DatagramaBacnet> ServidorBacnet::Trafego() const {
    std::lock_guard<std::mutex> trava(impl_->mutex);
    return impl_->trafego;
}

void ServidorBacnet::EnviarComoIntruso(const Bytes& datagrama, std::uint32_t ip, std::uint16_t porta) {
    // On the server's own thread, so it never races the replies it sends.
    asio::post(impl_->io, [this, datagrama, ip, porta] {
        // The datagram is captured by copy because the caller returns before this runs.
        impl_->EnviarCru(impl_->intruso, datagrama, udp::endpoint(asio::ip::address_v4(ip), porta));
    });
}

} // namespace sim
