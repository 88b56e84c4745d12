/*
 * Answers Modbus requests over UDP, TCP and a pseudo-terminal serial line, all from one thread
 * running one io_context. Each receive path cuts out a request, asks the controller for the reply
 * body, and has Planejar turn it into timed steps that Executar hands to a writer for that
 * transport. An injected fault reshapes those steps and leaves the controller's answer alone.
 * Callers on other threads reach the server through a mutex, atomics or a posted handler. The
 * start methods queue their first operation before starting the thread, and come before Parar,
 * which stops the context for good.
 */
#include "ServidorSimulado.h"

#include <FluxoBytes.h>
#include <ModbusQuadro.h>

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/posix/stream_descriptor.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>

#include <array>
#include <cstdlib>
#include <fcntl.h>
#include <deque>
#include <functional>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace sim {

namespace asio = boost::asio;
using asio::ip::tcp;
using asio::ip::udp;
using Relogio = std::chrono::steady_clock;

namespace {

// One step of a reply: wait, then write these bytes (or close the connection).
struct Acao {
    // Counted from the end of the previous step, not from the request.
    std::chrono::milliseconds Antes{0};
    Bytes Dados;
    // Only the UDP writer looks at this; it picks the second socket.
    bool OutraOrigem = false;
    // Only the TCP writer looks at this, and it then ignores Dados.
    bool Fechar = false;
};
using Plano = std::vector<Acao>;

// Serial frames carry no transaction number, so transacao is dropped for any transport other than
// 'U' and 'T'.
Bytes Enquadrar(char transporte, std::uint16_t transacao, const Bytes& corpo) {
    switch (transporte) {
    case 'U':
        return modbus::QuadroUdp(transacao, corpo);
    case 'T':
        return modbus::QuadroTcp(transacao, corpo);
    default:
        return modbus::QuadroRtu(corpo);
    }
}

// The same reply with the VM status byte set to 3, so a client that takes it shows it.
Bytes Estranho(const Bytes& corpo) {
    // Works on a copy, since the caller still sends the true reply after this one. Bodies that are
    // short or of another function come back unchanged.
    Bytes e = corpo;
    if (e.size() >= 5 && e[1] == modbus::kFuncVM)
        e[4] = 3;
    return e;
}

} // namespace

struct ServidorSimulado::Impl {
    Impl(ControladorSimulado& c, std::uint8_t e, std::atomic<int>& conexoes)
        : ctrl(c), escravo(e), conexoes(conexoes) {}

    ControladorSimulado& ctrl;
    std::uint8_t escravo;
    // Refers to the counter in the owning object; the server's thread increments it.
    std::atomic<int>& conexoes;
    asio::io_context io;
    // Keeps io.run() from returning while nothing is pending, so the thread lasts until Parar
    // stops the context.
    asio::executor_work_guard<asio::io_context::executor_type> trabalho = asio::make_work_guard(io);
    std::thread linha;

    // Guards falha and params: Injetar writes them from the caller's thread, and the server's
    // thread reads and counts them down.
    std::mutex mutexFalha;
    Falha falha = Falha::Nenhuma;
    ParametrosFalha params;

    // Both sit on loopback but on different ports, so a reply sent through udpOutro shows a
    // foreign source. Declared after io, the sockets are destroyed before the context they belong
    // to.
    std::unique_ptr<udp::socket> socketUdp, udpOutro;
    std::array<std::uint8_t, 1024> bufUdp{};
    // Overwritten by each receive, like bufUdp; whatever outlives the handler has to copy it.
    udp::endpoint origemUdp;

    std::unique_ptr<tcp::acceptor> aceitador;

    std::unique_ptr<asio::posix::stream_descriptor> mestre;
    // The client's end of the pseudo-terminal, or -1 while there is none. It is a plain
    // descriptor, so Parar closes it by hand.
    int escravoFd = -1;
    std::array<std::uint8_t, 512> bufRtu{};
    // Bytes read but not yet cut into frames; one read may bring part of a frame or several.
    Bytes acumuladoRtu;
    Relogio::time_point ultimoRtu{};
    std::atomic<std::chrono::milliseconds> giroRtu{std::chrono::milliseconds(5)};
    // True when OuvirTransmissaoRtu writes the echo, so the plans leave it out.
    std::atomic<bool> ecoPelaLinha{false};
    std::atomic<bool> giroAposOlhar{false};
    // On the server's thread: looks the client reported with no frame read yet, and the replies
    // of frames read before their looks, in order. Every frame the client sent has its look, also
    // one this controller drops (an empty reply).
    std::size_t olhares = 0;
    std::deque<std::function<void()>> respostasPendentes;

    // Pairs each frame read with one look, whichever comes first. A look already counted is spent
    // and the reply runs now; otherwise the reply waits for Olhou. Hence olhares and
    // respostasPendentes are never both non-empty.
    void ResponderRtu(std::function<void()> resposta) {
        if (!giroAposOlhar) {
            resposta();
        } else if (olhares > 0) {
            --olhares;
            resposta();
        } else {
            respostasPendentes.push_back(std::move(resposta));
        }
    }

    // Releases the oldest waiting reply, or counts the look for a frame still to be read. Runs on
    // the server's thread, so the queue and the counter need no lock.
    void Olhou() {
        if (respostasPendentes.empty()) {
            ++olhares;
            return;
        }
        // Moved out before the pop, which would otherwise destroy the function about to be called.
        auto resposta = std::move(respostasPendentes.front());
        respostasPendentes.pop_front();
        resposta();
    }

    // Called after an operation has been queued; a second transport finds the thread running and
    // shares it.
    void Garantir() {
        if (!linha.joinable())
            linha = std::thread([this] { io.run(); });
    }

    Plano Planejar(char transporte, const Bytes& pedido, Bytes corpo, std::uint16_t transacao) {
        Falha f = Falha::Nenhuma;
        // Fills f with the fault that was applied; falha itself may already be back to Nenhuma.
        Plano plano = PlanoDaFalha(transporte, pedido, std::move(corpo), transacao, f);
        // The controller starts its reply no sooner than its turnaround; the adapter's echo comes at once.
        const std::size_t resposta = f == Falha::Eco && !ecoPelaLinha ? 1 : 0;
        // EcoSemResposta has no reply to delay, and EcoJunto joins echo and reply in one write.
        // The size check covers plans with no steps, such as Descartar. The turnaround adds to a
        // wait already there: 50 ms from Atrasar becomes 55.
        if (transporte == 'R' && f != Falha::EcoSemResposta && f != Falha::EcoJunto &&
            resposta < plano.size())
            plano[resposta].Antes += giroRtu.load();
        return plano;
    }

    // Takes the pending fault, counts one use of it and builds the steps for this reply. An empty
    // plan means the client hears nothing.
    Plano PlanoDaFalha(char transporte, const Bytes& pedido, Bytes corpo, std::uint16_t transacao, Falha& f) {
        ParametrosFalha p;
        {
            std::lock_guard<std::mutex> trava(mutexFalha);
            f = falha;
            p = params;
            // With Vezes at 2, the first reply leaves 1 and the second reaches 0 and clears the
            // fault, yet still suffers it through the copy in f. A count of 0 or less affects one
            // reply.
            if (f != Falha::Nenhuma && --params.Vezes <= 0)
                falha = Falha::Nenhuma;
        }
        const Bytes quadro = Enquadrar(transporte, transacao, corpo);
        // Builds a reply that belongs to another exchange. On the serial line the unit address
        // goes up by one; elsewhere the top bit of the transaction flips, 0x0001 becoming 0x8001.
        auto outro = [&](const Bytes& c) {
            if (transporte == 'R') {
                Bytes o = c;
                o[0] = static_cast<std::uint8_t>(o[0] + 1);
                return Enquadrar(transporte, transacao, o);
            }
            return Enquadrar(transporte, static_cast<std::uint16_t>(transacao ^ 0x8000), c);
        };
        switch (f) {
        case Falha::Nenhuma:
            return {{{}, quadro}};
        case Falha::Descartar:
            return {};
        case Falha::Atrasar:
            return {{p.Espera, quadro}};
        case Falha::Duplicar:
            return {{{}, quadro}, {{}, quadro}};
        case Falha::Corromper: {
            // Inverting the last byte spoils the checksum that ends UDP and serial frames. Over
            // TCP a bit of the body is flipped before framing, so the frame is well formed around
            // altered content.
            if (transporte != 'T') {
                Bytes q = quadro;
                q.back() ^= 0xFF;
                return {{{}, q}};
            }
            Bytes c = corpo;
            if (c.size() >= 3)
                c[2] ^= 0x01;
            return {{{}, Enquadrar(transporte, transacao, c)}};
        }
        case Falha::TamanhoErrado: {
            // The third byte grows by 5, 10 becoming 15, before framing, so the frame is built
            // around the wrong value.
            Bytes c = corpo;
            if (c.size() >= 3)
                c[2] = static_cast<std::uint8_t>(c[2] + 5);
            return {{{}, Enquadrar(transporte, transacao, c)}};
        }
        case Falha::CabecalhoErrado: {
            Bytes q = quadro;
            // Spoils the low bytes of the protocol identifier and of the length in the UDP header.
            // Other transports get the frame unchanged.
            if (transporte == 'U' && q.size() >= 6) {
                q[3] = 7;
                q[5] = static_cast<std::uint8_t>(q[5] + 9);
            }
            return {{{}, q}};
        }
        case Falha::UnidadeErrada: {
            Bytes c = corpo;
            c[0] = 0x21;
            return {{{}, Enquadrar(transporte, transacao, c)}};
        }
        case Falha::TransacaoErrada:
            return {{{}, outro(corpo)}};
        case Falha::Excecao:
            // A Modbus exception: the same unit, the function with its exception bit set (0x03
            // becomes 0x83), then the code.
            return {{{},
                     Enquadrar(transporte, transacao,
                               Bytes{corpo[0], static_cast<std::uint8_t>(corpo[1] | modbus::kBitExcecao),
                                     p.Codigo})}};
        // Without a connection to close, this fault amounts to no reply.
        case Falha::FecharConexao:
            if (transporte == 'T')
                return {{{}, {}, false, true}};
            return {};
        case Falha::Dividir: {
            // Capped at the frame's size, so a large Corte sends the whole frame and then an empty
            // step. With Corte 3, a frame of 10 bytes goes out as 3, then 7 after Espera.
            const std::size_t corte = std::min(p.Corte, quadro.size());
            return {{{}, Bytes(quadro.begin(), quadro.begin() + static_cast<std::ptrdiff_t>(corte))},
                    {p.Espera, Bytes(quadro.begin() + static_cast<std::ptrdiff_t>(corte), quadro.end())}};
        }
        case Falha::Eco:
            if (ecoPelaLinha)
                return {{{}, quadro}};
            // pedido is the whole frame as received, header and checksum included, as a real echo
            // would be.
            return {{{}, pedido}, {{}, quadro}};
        case Falha::EcoSemResposta:
            if (ecoPelaLinha)
                return {};
            return {{{}, pedido}};
        case Falha::EcoJunto: {
            Bytes junto = pedido;
            junto.insert(junto.end(), quadro.begin(), quadro.end());
            return {{p.Espera, junto}};
        }
        case Falha::OutraOrigem:
            // UDP sends the altered reply from the second socket; the serial line sends it under
            // the next unit address. TCP has neither, so the client gets just the right reply.
            if (transporte == 'U')
                return {{{}, Enquadrar(transporte, transacao, Estranho(corpo)), true},
                        {std::chrono::milliseconds(5), quadro}};
            if (transporte == 'R')
                return {{{}, outro(Estranho(corpo))}, {{}, quadro}};
            return {{{}, quadro}};
        case Falha::Inundar: {
            // One foreign reply every 5 ms and never the right one: an Espera of 100 ms gives 20
            // of them, and zero gives none.
            Plano plano;
            for (auto t = std::chrono::milliseconds(0); t < p.Espera; t += std::chrono::milliseconds(5))
                plano.push_back({std::chrono::milliseconds(5), outro(corpo)});
            return plano;
        }
        }
        return {};
    }

    // Runs the steps in order on the server's thread; envio does the writing.
    void Executar(std::shared_ptr<Plano> plano, std::size_t i, std::function<void(const Acao&)> envio) {
        if (i >= plano->size())
            return;
        const Acao& a = (*plano)[i];
        // Steps without a wait go out within this call. A step with one returns to the event loop,
        // so other requests can be served between two steps of a plan.
        if (a.Antes.count() == 0) {
            envio(a);
            Executar(plano, i + 1, std::move(envio));
            return;
        }
        // The handler holds the timer; if it were destroyed on return from here, the wait would be
        // cancelled.
        auto timer = std::make_shared<asio::steady_timer>(io, a.Antes);
        timer->async_wait(
            [this, timer, plano, i, envio = std::move(envio)](const boost::system::error_code& ec) {
                if (ec)
                    return;
                envio((*plano)[i]);
                Executar(plano, i + 1, envio);
            });
    }

    // ---- UDP
    void ReceberUdp() {
        socketUdp->async_receive_from(
            asio::buffer(bufUdp), origemUdp, [this](const boost::system::error_code& ec, std::size_t n) {
                // Ends the loop when the socket is closed. Other errors only skip this datagram,
                // and receiving goes on.
                if (ec == asio::error::operation_aborted)
                    return;
                // The 4 bytes after the header are the least possible: unit, function and a
                // two-byte checksum. Anything that fails the test is dropped without a reply.
                if (!ec && n >= modbus::kCabecalhoMbap + 4 && n <= modbus::kMaxDatagramaUdp &&
                    modbus::CrcValido(bufUdp.data() + modbus::kCabecalhoMbap, n - modbus::kCabecalhoMbap)) {
                    const std::uint16_t transacao = fluxo::LerU16BE(bufUdp.data());
                    const Bytes pedido(bufUdp.begin(), bufUdp.begin() + static_cast<std::ptrdiff_t>(n));
                    const Bytes corpo(bufUdp.begin() + modbus::kCabecalhoMbap,
                                      bufUdp.begin() + static_cast<std::ptrdiff_t>(n - 2));
                    const Bytes resposta = ctrl.AtenderModbus(corpo, 'U', transacao);
                    auto plano = std::make_shared<Plano>(Planejar('U', pedido, resposta, transacao));
                    // Copied because a delayed step may run after the next receive has overwritten
                    // origemUdp.
                    const udp::endpoint destino = origemUdp;
                    Executar(plano, 0, [this, destino](const Acao& a) {
                        // Send errors are collected and ignored; thrown, they would escape
                        // io.run() and end the process.
                        boost::system::error_code e;
                        (a.OutraOrigem ? udpOutro : socketUdp)->send_to(asio::buffer(a.Dados), destino, 0, e);
                    });
                }
                ReceberUdp();
            });
    }

    // ---- TCP
    struct Sessao : std::enable_shared_from_this<Sessao> {
        // A session lives as long as a pending read or plan holds its shared pointer. When a read
        // fails and no step is left, it goes away and its socket closes.
        Sessao(Impl& i, tcp::socket s) : impl(i), socket(std::move(s)) {}
        Impl& impl;
        tcp::socket socket;
        std::array<std::uint8_t, modbus::kCabecalhoMbap> cabecalho{};
        Bytes corpo;

        // Alternates with LerCorpo: a fixed-size header first, then as many bytes as it announces.
        void LerCabecalho() {
            auto eu = shared_from_this();
            asio::async_read(socket, asio::buffer(cabecalho),
                             [eu](const boost::system::error_code& ec, std::size_t) {
                                 if (ec)
                                     return;
                                 const std::size_t n = fluxo::LerU16BE(eu->cabecalho.data() + 4);
                                 // Checked before the resize. A body needs at least unit and
                                 // function, and after a bad length the start of the next request
                                 // can't be found, so the connection is closed.
                                 if (n < 2 || n > modbus::kMaxCorpo) {
                                     boost::system::error_code e;
                                     eu->socket.close(e);
                                     return;
                                 }
                                 eu->corpo.resize(n);
                                 eu->LerCorpo();
                             });
        }

        void LerCorpo() {
            auto eu = shared_from_this();
            asio::async_read(
                socket, asio::buffer(corpo), [eu](const boost::system::error_code& ec, std::size_t) {
                    if (ec)
                        return;
                    const std::uint16_t transacao = fluxo::LerU16BE(eu->cabecalho.data());
                    // Header and body are joined again so that the echo faults can send back the
                    // whole request.
                    Bytes pedido(eu->cabecalho.begin(), eu->cabecalho.end());
                    pedido.insert(pedido.end(), eu->corpo.begin(), eu->corpo.end());
                    const Bytes resposta = eu->impl.ctrl.AtenderModbus(eu->corpo, 'T', transacao);
                    auto plano = std::make_shared<Plano>(eu->impl.Planejar('T', pedido, resposta, transacao));
                    eu->impl.Executar(plano, 0, [eu](const Acao& a) {
                        boost::system::error_code e;
                        // Later steps find the socket closed and do nothing. The write blocks the
                        // server's thread until the bytes are handed over.
                        if (a.Fechar)
                            eu->socket.close(e);
                        else if (eu->socket.is_open())
                            asio::write(eu->socket, asio::buffer(a.Dados), e);
                    });
                    // False when the plan has already closed the connection. Otherwise the next
                    // request is read even while steps of this plan still wait.
                    if (eu->socket.is_open())
                        eu->LerCabecalho();
                });
        }
    };

    void Aceitar() {
        aceitador->async_accept([this](const boost::system::error_code& ec, tcp::socket s) {
            if (ec == asio::error::operation_aborted)
                return;
            if (!ec) {
                ++conexoes;
                boost::system::error_code e;
                // Turns off Nagle's delay, so the pieces of a divided reply leave when their step
                // runs.
                s.set_option(tcp::no_delay(true), e);
                std::make_shared<Sessao>(*this, std::move(s))->LerCabecalho();
            }
            Aceitar();
        });
    }

    // ---- RTU
    std::size_t TamanhoQuadroRtu(const Bytes& a) const {
        // Gives the full length of the frame at the start of a, 0 when more bytes are needed to
        // tell, or the largest size_t for a function whose length is unknown.
        if (a.size() < 2)
            return 0;
        switch (a[1]) {
        case modbus::kFuncVM:
            // Three leading bytes, the count held in the third, and the checksum: a count of 10
            // makes 15.
            return a.size() < 3 ? 0 : 3u + a[2] + 2u;
        case modbus::kFuncEscreverRegistros:
            // Here the byte count is the seventh byte: two registers are 4 bytes, so the frame has
            // 7 + 4 + 2 = 13.
            return a.size() < 7 ? 0 : 7u + a[6] + 2u;
        case modbus::kFuncLerHolding:
        case modbus::kFuncLerInput:
        case modbus::kFuncEscreverRegistro:
            // Unit, function, two 16-bit fields and the checksum.
            return 8;
        default:
            return static_cast<std::size_t>(-1);
        }
    }

    void ReceberRtu() {
        mestre->async_read_some(
            asio::buffer(bufRtu), [this](const boost::system::error_code& ec, std::size_t n) {
                if (ec)
                    return;
                // A frame ends at a silence: leftovers of an older one are dropped.
                const auto agora = Relogio::now();
                if (agora - ultimoRtu > std::chrono::milliseconds(20))
                    acumuladoRtu.clear();
                ultimoRtu = agora;
                acumuladoRtu.insert(acumuladoRtu.end(), bufRtu.begin(),
                                    bufRtu.begin() + static_cast<std::ptrdiff_t>(n));
                for (;;) {
                    const std::size_t t = TamanhoQuadroRtu(acumuladoRtu);
                    if (t == static_cast<std::size_t>(-1)) {
                        acumuladoRtu.clear();
                        // An empty reply still uses up the look that goes with this frame;
                        // otherwise later replies would pair with the wrong looks.
                        ResponderRtu([] {});
                        break;
                    }
                    // Keeps the partial frame for the next read.
                    if (t == 0 || acumuladoRtu.size() < t)
                        break;
                    const Bytes pedido(acumuladoRtu.begin(),
                                       acumuladoRtu.begin() + static_cast<std::ptrdiff_t>(t));
                    acumuladoRtu.erase(acumuladoRtu.begin(),
                                       acumuladoRtu.begin() + static_cast<std::ptrdiff_t>(t));
                    if (!modbus::CrcValido(pedido.data(), pedido.size())) {
                        // After a bad checksum the frame boundary can't be relied on, so
                        // everything gathered is dropped.
                        acumuladoRtu.clear();
                        ResponderRtu([] {});
                        break;
                    }
                    if (pedido[0] != escravo) {
                        ResponderRtu([] {});
                        // The frame was whole but meant for another unit, so the bytes after it
                        // are still examined.
                        continue;
                    }
                    const Bytes corpo(pedido.begin(), pedido.end() - 2);
                    const Bytes resposta = ctrl.AtenderModbus(corpo, 'R', 0);
                    // The fault is used up now, when the frame is read, but the turnaround starts
                    // counting only when ResponderRtu lets the plan run.
                    auto plano = std::make_shared<Plano>(Planejar('R', pedido, resposta, 0));
                    ResponderRtu([this, plano] {
                        Executar(plano, 0, [this](const Acao& a) {
                            boost::system::error_code e;
                            asio::write(*mestre, asio::buffer(a.Dados), e);
                        });
                    });
                }
                ReceberRtu();
            });
    }
};

ServidorSimulado::ServidorSimulado(ControladorSimulado& controlador, std::uint8_t escravo)
    : impl_(std::make_unique<Impl>(controlador, escravo, conexoes_)) {}

ServidorSimulado::~ServidorSimulado() {
    // The handlers hold a bare pointer to Impl, so the thread has to be joined before impl_ is
    // destroyed.
    Parar();
}

// Returns the bound port, which the system picks when porta is 0, or 0 on failure. The sockets
// stay local until every step has succeeded, so a failure leaves impl_ untouched.
std::uint16_t ServidorSimulado::IniciarUdp(std::uint16_t porta) {
    boost::system::error_code ec;
    const auto loopback = asio::ip::address_v4::loopback();
    auto s = std::make_unique<udp::socket>(impl_->io);
    auto outro = std::make_unique<udp::socket>(impl_->io);
    s->open(udp::v4(), ec);
    if (!ec)
        s->bind(udp::endpoint(loopback, porta), ec);
    if (!ec)
        outro->open(udp::v4(), ec);
    if (!ec)
        outro->bind(udp::endpoint(loopback, 0), ec);
    if (ec)
        return 0;
    const std::uint16_t local = s->local_endpoint().port();
    impl_->socketUdp = std::move(s);
    impl_->udpOutro = std::move(outro);
    impl_->ReceberUdp();
    impl_->Garantir();
    return local;
}

std::uint16_t ServidorSimulado::IniciarTcp(std::uint16_t porta) {
    boost::system::error_code ec;
    auto a = std::make_unique<tcp::acceptor>(impl_->io);
    // reuse_address, set before the bind, lets a fixed port be taken again while old connections
    // on it linger in TIME_WAIT.
    a->open(tcp::v4(), ec);
    if (!ec)
        a->set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec)
        a->bind(tcp::endpoint(asio::ip::address_v4::loopback(), porta), ec);
    if (!ec)
        a->listen(asio::socket_base::max_listen_connections, ec);
    if (ec)
        return 0;
    const std::uint16_t local = a->local_endpoint().port();
    impl_->aceitador = std::move(a);
    impl_->Aceitar();
    impl_->Garantir();
    return local;
}

// Returns the path the client opens as its serial port, or an empty string on failure, with the
// descriptors opened so far closed.
std::string ServidorSimulado::IniciarRtu() {
    const int m = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (m < 0)
        return {};
    char nome[128];
    if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || ::ptsname_r(m, nome, sizeof nome) != 0) {
        ::close(m);
        return {};
    }
    // Held open so the master never sees the line hang up between clients; raw so nothing echoes.
    const int e = ::open(nome, O_RDWR | O_NOCTTY);
    if (e < 0) {
        ::close(m);
        return {};
    }
    // Raw mode also passes bytes on unaltered and without waiting for a line end, which binary
    // frames need.
    termios t{};
    ::tcgetattr(e, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(e, TCSANOW, &t);
    // The stream descriptor owns m from here on and closes it when destroyed.
    impl_->mestre = std::make_unique<asio::posix::stream_descriptor>(impl_->io, m);
    impl_->escravoFd = e;
    impl_->ReceberRtu();
    impl_->Garantir();
    return nome;
}

// Replaces a fault not yet used up, along with its remaining count.
void ServidorSimulado::Injetar(Falha falha, ParametrosFalha p) {
    std::lock_guard<std::mutex> trava(impl_->mutexFalha);
    impl_->falha = falha;
    impl_->params = p;
}

// Goes with OuvirTransmissaoRtu: while this is off, the plan adds an echo of its own.
void ServidorSimulado::EcoPelaLinha(bool pelaLinha) {
    impl_->ecoPelaLinha = pelaLinha;
}

// Belongs before the first frame, since looks counted earlier would release later replies at once.
void ServidorSimulado::GiroAposOlhar() {
    impl_->giroAposOlhar = true;
}

void ServidorSimulado::OlhouALinha() {
    // Posted so that Olhou runs on the server's thread, in order with the frames read there.
    asio::post(impl_->io, [i = impl_.get()] { i->Olhou(); });
}

void ServidorSimulado::OuvirTransmissaoRtu(const std::vector<std::uint8_t>& quadro) {
    // Held until the echo has arrived, so the server's thread can't use up the fault meanwhile.
    // The fault is only looked at here; PlanoDaFalha counts it down.
    std::lock_guard<std::mutex> trava(impl_->mutexFalha);
    if (!impl_->mestre || (impl_->falha != Falha::Eco && impl_->falha != Falha::EcoSemResposta))
        return;
    // Written to the client's side of the line before its frame goes out.
    std::size_t escritos = 0;
    while (escritos < quadro.size()) {
        // A write may take only part of the frame, so the rest is offered again; an error gives up
        // the echo.
        const ssize_t r =
            ::write(impl_->mestre->native_handle(), quadro.data() + escritos, quadro.size() - escritos);
        if (r <= 0)
            return;
        escritos += static_cast<std::size_t>(r);
    }
    // The terminal hands bytes over on a worker of its own: wait (bounded) until the echo is there.
    for (int i = 0; i < 2000; ++i) {
        int n = 0;
        // Counts the bytes waiting on the client's side, older unread ones included. If the client
        // reads meanwhile, the count may never get there and the wait runs to its bound, 2000
        // sleeps of 100 µs or at least 200 ms.
        if (::ioctl(impl_->escravoFd, FIONREAD, &n) != 0 || n >= static_cast<int>(quadro.size()))
            return;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

void ServidorSimulado::DefinirGiroRtu(std::chrono::milliseconds giro) {
    // Applies to plans made from now on; those already built keep their wait.
    impl_->giroRtu = giro;
}

bool ServidorSimulado::LinhaRtu(termios& t) const {
    // Settings belong to the terminal, not to a descriptor, so this one shows what the client
    // configured. False before IniciarRtu succeeds and after Parar.
    return impl_->escravoFd >= 0 && ::tcgetattr(impl_->escravoFd, &t) == 0;
}

void ServidorSimulado::Parar() {
    if (!impl_)
        return;
    // Lets the handler in progress finish and abandons the waiting steps. The join comes before
    // the close because handlers use the line, and it rules out calling this from the server's own
    // thread.
    impl_->io.stop();
    if (impl_->linha.joinable())
        impl_->linha.join();
    if (impl_->escravoFd >= 0) {
        ::close(impl_->escravoFd);
        // Makes a second call, such as the destructor's, skip the close.
        impl_->escravoFd = -1;
    }
}

} // namespace sim
