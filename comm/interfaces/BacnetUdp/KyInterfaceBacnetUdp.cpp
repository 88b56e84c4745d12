/*
 * Carries VM requests to BACnet devices over UDP, as a vendor-private confirmed service, and hands
 * back the bytes of the reply. Abrir opens the socket and starts a listener thread; Transaction
 * then goes through Confirmado, which finds the device's address, registers a pending entry,
 * sends, and sleeps until the listener completes that entry or time runs out. The listener alone
 * reads the socket, and it updates bindings, routes and pending replies under mutexTabelas_,
 * waking the waiter through sinal_. The calling thread alone adds and removes table entries; the
 * listener only changes those it finds. trava_ lets one transaction run at a time and is taken
 * before mutexTabelas_, an order that must hold to avoid deadlock.
 */
#include "KyInterfaceBacnetUdp.h"

#include <AberturaUdp.h>
#include <ErroAberturaRede.h>

#include <FluxoBytes.h>
#include <Windows1252.h>

#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace bacnetudp {

namespace asio = boost::asio;
using asio::ip::udp;
using bacnet::BacnetAddress;
using bacnet::Bytes;

namespace {

// What the device answered instead of a result: its Error's class and code, or the reason of its
// Reject or Abort.
std::string TextoRecusa(std::uint32_t instancia, const Bytes& r) {
    const std::string equipamento = "O equipamento BACnet " + std::to_string(instancia);
    // The high four bits of the first byte hold the APDU type: 0x50 gives 5, an Error. Receber
    // drops anything shorter than two bytes, so r[0] exists.
    const std::uint8_t tipo = r[0] >> 4;
    if (tipo == bacnet::kApduErro) {
        std::uint32_t classe = 0, codigo = 0;
        if (bacnet::LerErro(r.data(), r.size(), classe, codigo))
            return equipamento + " respondeu com erro (classe " + std::to_string(classe) + ", código " +
                   std::to_string(codigo) + ").";
        return equipamento + " respondeu com erro.";
    }
    // The reason of a Reject or Abort is the third byte, after the type and the invoke id; a
    // shorter reply is reported without one.
    const std::string motivo = r.size() > 2 ? " (motivo " + std::to_string(r[2]) + ")" : std::string();
    return equipamento + (tipo == bacnet::kApduReject ? " recusou o pedido" : " abortou o pedido") + motivo +
           ".";
}

} // namespace

// Addresses and masks are turned to host byte order here, so EnderecoDifusao can compare and
// combine them as plain integers. A failed system call gives an empty list.
std::vector<InterfaceRede> InterfacesLocais() {
    std::vector<InterfaceRede> lista;
    ifaddrs* todas = nullptr;
    if (::getifaddrs(&todas) != 0)
        return lista;
    for (ifaddrs* i = todas; i != nullptr && lista.size() < 32; i = i->ifa_next) {
        if (i->ifa_addr == nullptr || i->ifa_addr->sa_family != AF_INET || i->ifa_netmask == nullptr)
            continue;
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        const auto* m = reinterpret_cast<const sockaddr_in*>(i->ifa_netmask);
        lista.push_back({ntohl(a->sin_addr.s_addr), ntohl(m->sin_addr.s_addr)});
    }
    ::freeifaddrs(todas);
    return lista;
}

std::uint32_t EnderecoDifusao(const std::string& interfaceTexto, const std::vector<InterfaceRede>& lista) {
    std::uint32_t endereco = 0, mascara = 0;
    in_addr a{};
    if (!interfaceTexto.empty() && ::inet_pton(AF_INET, interfaceTexto.c_str(), &a) == 1)
        endereco = ntohl(a.s_addr);
    for (const InterfaceRede& i : lista)
        if (i.Endereco == endereco) {
            mascara = i.Mascara;
            break;
        }
    return (endereco & mascara) | ~mascara;
}

// The listener uses this object's members and must be joined before they go; destroying a
// std::thread that is still joinable would also end the program.
KyInterfaceBacnetUdp::~KyInterfaceBacnetUdp() {
    Close();
}

// Starts from a closed state, so it can be called again with a new block. On failure it returns
// false with the reason in erro_ and no listener running.
bool KyInterfaceBacnetUdp::Abrir(const std::uint8_t* bloco) {
    Fechar();
    config_ = LerBloco(bloco);
    if (!AbrirUdpLocal(socket_, config_.Interface, config_.PortaLocal, true, erro_))
        return false;
    // The listener waits in poll without a time limit, and this descriptor is what Fechar uses to
    // wake it.
    pararFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (pararFd_ < 0) {
        const boost::system::error_code ec(errno, boost::system::system_category());
        erro_ = TextoPortaNaoAbriu(config_.Interface, config_.PortaLocal, ec.message());
        Fechar();
        return false;
    }
    difusao_ = EnderecoDifusao(config_.Interface, InterfacesLocais());
    // Started last because the listener reads socket_ and pararFd_ as soon as it runs.
    ouvinte_ = std::thread([this] { Ouvir(); });
    aberto_ = true;
    return true;
}

// Taking trava_ makes this wait for a transaction in progress, so the socket is not closed under
// it.
bool KyInterfaceBacnetUdp::Close() {
    std::lock_guard<std::mutex> trava(trava_);
    Fechar();
    return true;
}

// The listener is joined before either descriptor is closed, since it could otherwise poll a
// number the system has already given to something else. Each step tests its own state, so a
// second call or a call after a partial Abrir does no harm. The caller must not hold
// mutexTabelas_, which the listener may need in order to finish.
void KyInterfaceBacnetUdp::Fechar() {
    if (ouvinte_.joinable()) {
        const std::uint64_t um = 1;
        // An eventfd takes an 8-byte integer. The listener never reads it back, so it stays
        // signalled until closed.
        [[maybe_unused]] const ssize_t r = ::write(pararFd_, &um, sizeof um);
        ouvinte_.join();
    }
    if (pararFd_ >= 0) {
        ::close(pararFd_);
        pararFd_ = -1;
    }
    boost::system::error_code ec;
    socket_.close(ec);
    aberto_ = false;
}

void KyInterfaceBacnetUdp::Ouvir() {
    const int fd = socket_.native_handle();
    std::array<std::uint8_t, 2048> buffer;
    for (;;) {
        pollfd p[2] = {{fd, POLLIN, 0}, {pararFd_, POLLIN, 0}};
        const int r = ::poll(p, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        // The stop signal is tested before the socket, so closing does not wait for queued
        // datagrams to be handled.
        if (r < 0 || (p[1].revents & POLLIN) != 0)
            return;
        // Empties the queue before polling again. The loop ends when recvfrom fails, so the
        // descriptor must be non-blocking; otherwise the thread would wait here, where the stop
        // signal cannot reach it.
        for (;;) {
            sockaddr_in origem{};
            socklen_t tamanhoOrigem = sizeof origem;
            // MSG_TRUNC makes the call return the datagram's real length: one of 3000 bytes
            // returns 3000, not 2048, which is how the test below can tell that it was cut.
            const ssize_t n = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_TRUNC,
                                         reinterpret_cast<sockaddr*>(&origem), &tamanhoOrigem);
            if (n < 0)
                break; // nothing more, or an error the network reported: keep listening
            // A datagram larger than the buffer is no BACnet/IP datagram.
            if (static_cast<std::size_t>(n) > buffer.size() || origem.sin_family != AF_INET)
                continue;
            Receber(buffer.data(), static_cast<std::size_t>(n), ntohl(origem.sin_addr.s_addr),
                    ntohs(origem.sin_port));
        }
    }
}

// Runs on the listener thread and sorts a datagram into one of three uses: a router's
// announcement, a device's I-Am, or the reply to a pending request. Whatever matches no entry
// already in the tables is dropped, so unsolicited traffic cannot make them grow.
void KyInterfaceBacnetUdp::Receber(const std::uint8_t* d, std::size_t n, std::uint32_t ip,
                                   std::uint16_t porta) {
    bacnet::Npdu npdu;
    if (!bacnet::LerDatagrama(d, n, ip, porta, npdu))
        return;
    if (npdu.Rede) {
        std::vector<std::uint16_t> redes;
        if (npdu.TipoRede != bacnet::kIAmRouter || !bacnet::LerRedes(npdu.Dados, npdu.TamanhoDados, redes))
            return;
        std::lock_guard<std::mutex> trava(mutexTabelas_);
        bool mudou = false;
        for (std::uint16_t rede : redes)
            for (Rota& r : rotas_)
                if (r.Rede == rede && rede != bacnet::kRedeLocal && rede != bacnet::kRedeGlobal) {
                    // The router is taken to be whoever sent the datagram. Unlike a device
                    // binding, a known route is replaced by a later announcement.
                    r.Ip = npdu.IpEnvio;
                    r.Porta = npdu.PortaEnvio;
                    r.Conhecida = true;
                    mudou = true;
                }
        if (mudou)
            sinal_.notify_all();
        return;
    }
    // A message addressed to one particular remote network is not for this program; those without
    // a destination or with the global one go on.
    if (npdu.TemDestino && npdu.Destino.Rede != bacnet::kRedeGlobal)
        return;
    const std::uint8_t* apdu = npdu.Dados;
    const std::size_t tamanho = npdu.TamanhoDados;
    // The type is read from the first byte and the invoke id from the second.
    if (tamanho < 2)
        return;
    const std::uint8_t tipo = apdu[0] >> 4;
    if (tipo == bacnet::kApduNaoConfirmado) {
        std::uint32_t instancia;
        if (!bacnet::LerIAm(apdu, tamanho, instancia))
            return;
        std::lock_guard<std::mutex> trava(mutexTabelas_);
        for (Vinculo& v : vinculos_)
            // Only a device being sought binds: a later I-Am cannot move a bound device elsewhere.
            if (v.Instancia == instancia && instancia != bacnet::kInstanciaNenhuma && !v.Vinculado) {
                v.Endereco = npdu.Origem;
                v.Vinculado = true;
                sinal_.notify_all();
            }
        return;
    }
    if (!bacnet::RespostaBemFormada(apdu, tamanho))
        return;
    std::lock_guard<std::mutex> trava(mutexTabelas_);
    // Only the device asked may answer: a local one from its own address (a source field naming
    // it is not enough), one on another network through the router that reaches that network.
    auto peloRoteador = [&](const BacnetAddress& de) {
        if (de.Rede == bacnet::kRedeLocal)
            return de.IpMac() == npdu.IpEnvio && de.PortaMac() == npdu.PortaEnvio;
        return std::any_of(rotas_.begin(), rotas_.end(), [&](const Rota& r) {
            return r.Rede == de.Rede && r.Conhecida && r.Ip == npdu.IpEnvio && r.Porta == npdu.PortaEnvio;
        });
    };
    // The invoke id, the device's address and the sending path must all match, and the first such
    // reply wins: Entregue keeps a duplicate from overwriting bytes the waiter is about to take.
    for (Pendente& p : pendentes_)
        if (p.Invoke == apdu[1] && !p.Entregue && p.De == npdu.Origem && peloRoteador(p.De)) {
            p.Resposta.assign(apdu, apdu + tamanho);
            p.Entregue = true;
            sinal_.notify_all();
        }
}

// Only reports what the table already holds; it sends no Who-Is.
bool KyInterfaceBacnetUdp::Vinculado(std::uint32_t instancia) {
    std::lock_guard<std::mutex> trava(mutexTabelas_);
    return std::any_of(vinculos_.begin(), vinculos_.end(),
                       [&](const Vinculo& v) { return v.Instancia == instancia && v.Vinculado; });
}

// True means the whole datagram was handed to the system, not that it arrived; a loss shows up
// later as a timeout in the caller.
bool KyInterfaceBacnetUdp::EnviarPara(std::uint8_t funcao, const Bytes& npdu, std::uint32_t ip,
                                      std::uint16_t porta) {
    const Bytes d = bacnet::Bvlc(funcao, npdu);
    if (d.size() > bacnet::kMaxDatagrama || !socket_.is_open())
        return false;
    sockaddr_in destino{};
    destino.sin_family = AF_INET;
    destino.sin_addr.s_addr = htonl(ip);
    destino.sin_port = htons(porta);
    // The listener reads the same descriptor; plain system calls on it are safe from two threads.
    const ssize_t r = ::sendto(socket_.native_handle(), d.data(), d.size(), 0,
                               reinterpret_cast<const sockaddr*>(&destino), sizeof destino);
    return r == static_cast<ssize_t>(d.size());
}

// Finds the address of a device instance, asking the network only when the table has no entry. A
// bound entry satisfies the wait at once, so later requests cost no broadcast. Returns false after
// TimeoutMs without an I-Am.
bool KyInterfaceBacnetUdp::Vincular(std::uint32_t instancia, BacnetAddress& endereco) {
    std::unique_lock<std::mutex> trava(mutexTabelas_);
    auto it = std::find_if(vinculos_.begin(), vinculos_.end(),
                           [&](const Vinculo& v) { return v.Instancia == instancia; });
    if (it == vinculos_.end()) {
        // The entry goes in before the Who-Is leaves, because Receber ignores an I-Am that no
        // entry is waiting for.
        vinculos_.push_back({instancia, {}, false, 0});
        it = std::prev(vinculos_.end());
        trava.unlock();
        const BacnetAddress global{bacnet::kRedeGlobal, 0, {}};
        // The question goes to PortaLocal, the same port number this side is bound to, so a device
        // listening on another port does not hear it. The result is not checked: a failed send
        // ends as a timeout.
        EnviarPara(
            bacnet::kBvlcBroadcast,
            [&] {
                Bytes n = bacnet::CabecalhoNpdu(false, &global);
                const Bytes a = bacnet::WhoIs(instancia);
                n.insert(n.end(), a.begin(), a.end());
                return n;
            }(),
            difusao_, config_.PortaLocal);
        trava.lock();
    }
    // Only this thread removes entries, so it stays valid while the listener fills it in.
    const auto prazo = Relogio::now() + std::chrono::milliseconds(config_.TimeoutMs);
    if (!sinal_.wait_until(trava, prazo, [&] { return it->Vinculado; })) {
        // Removing the entry lets the next attempt broadcast again; left in place, it would be
        // found and merely waited on.
        vinculos_.erase(it);
        return false;
    }
    endereco = it->Endereco;
    return true;
}

// Chooses the path from the network number: straight to a local device, by broadcast for the
// global network, or through a router for the others. The caller must not hold mutexTabelas_,
// which the routed path locks.
bool KyInterfaceBacnetUdp::EnviarNpdu(const BacnetAddress& a, bool esperaResposta, const Bytes& apdu) {
    auto npdu = [&](const BacnetAddress* destino) {
        Bytes n = bacnet::CabecalhoNpdu(esperaResposta, destino);
        n.insert(n.end(), apdu.begin(), apdu.end());
        return n;
    };
    if (a.Rede == bacnet::kRedeLocal) {
        // A local address is four bytes of IP and two of port, so any other length cannot be
        // turned into a destination.
        if (a.Tamanho != 6)
            return false;
        return EnviarPara(bacnet::kBvlcUnicast, npdu(nullptr), a.IpMac(), a.PortaMac());
    }
    if (a.Rede == bacnet::kRedeGlobal) {
        const BacnetAddress global{bacnet::kRedeGlobal, 0, {}};
        return EnviarPara(bacnet::kBvlcBroadcast, npdu(&global), difusao_, config_.PortaLocal);
    }
    std::unique_lock<std::mutex> trava(mutexTabelas_);
    auto it = std::find_if(rotas_.begin(), rotas_.end(), [&](const Rota& r) { return r.Rede == a.Rede; });
    if (it == rotas_.end()) {
        // As with bindings, the entry must exist before the question is sent, or Receber would
        // ignore the router's answer.
        rotas_.push_back({a.Rede, 0, 0, false});
        it = std::prev(rotas_.end());
        trava.unlock();
        EnviarPara(bacnet::kBvlcBroadcast, bacnet::WhoIsRouter(a.Rede), difusao_, config_.PortaLocal);
        trava.lock();
    }
    // A known route passes at once. On timeout the entry is removed, so that the next attempt asks
    // for the router again.
    if (!sinal_.wait_for(trava, esperaRoteador_, [&] { return it->Conhecida; })) {
        rotas_.erase(it);
        return false;
    }
    // Copied while the lock is held, since the listener may rewrite the route once it is released.
    const std::uint32_t ip = it->Ip;
    const std::uint16_t porta = it->Porta;
    trava.unlock();
    // The datagram goes to the router, while the header names the final device so that the router
    // can forward it.
    return EnviarPara(bacnet::kBvlcUnicast, npdu(&a), ip, porta);
}

// Counts one failure for a whole request, not one per attempt. Forgetting the binding makes the
// next request seek the device again, which finds it if its address has changed. When Vincular has
// already removed the entry there is nothing to count.
void KyInterfaceBacnetUdp::ContarFalha(std::uint32_t instancia) {
    std::lock_guard<std::mutex> trava(mutexTabelas_);
    for (auto it = vinculos_.begin(); it != vinculos_.end(); ++it)
        if (it->Instancia == instancia) {
            if (++it->Falhas >= bacnet::kFalhasAteEsquecer)
                vinculos_.erase(it);
            return;
        }
}

// Sends one request up to Tentativas times and waits for its reply. With 3 attempts and a
// TimeoutMs of 1000, a device that never answers the Who-Is costs about 3 seconds, since a failed
// search uses up an attempt as well.
KyInterfaceBacnetUdp::Resultado KyInterfaceBacnetUdp::Confirmado(std::uint32_t instancia,
                                                                 std::uint8_t servico,
                                                                 const Bytes& parametros, Bytes& resposta) {
    // All attempts share this id, so a late reply to the first one can still complete the second.
    const std::uint8_t invoke = proximoInvoke_++;
    const Bytes apdu = bacnet::ApduConfirmado(invoke, servico, parametros);
    for (unsigned tentativa = 0; tentativa < config_.Tentativas; ++tentativa) {
        BacnetAddress destino;
        if (!Vincular(instancia, destino))
            continue;
        std::unique_lock<std::mutex> trava(mutexTabelas_);
        // Two entries with the same id would leave it unclear which one a reply belongs to.
        if (std::any_of(pendentes_.begin(), pendentes_.end(),
                        [&](const Pendente& p) { return p.Invoke == invoke; }))
            return Resultado::SemResposta;
        // Waiting is set up before sending, so a quick reply cannot arrive before it.
        pendentes_.push_back({invoke, destino, false, {}});
        const auto it = std::prev(pendentes_.end());
        // Released because EnviarNpdu may lock the same mutex, which is not recursive, and the
        // listener needs it to deliver the reply.
        trava.unlock();
        const bool enviado = EnviarNpdu(destino, true, apdu);
        trava.lock();
        // The time limit starts after the send, so a search for the router does not shorten the
        // wait for the device.
        const auto prazo = Relogio::now() + std::chrono::milliseconds(config_.TimeoutMs);
        const bool chegou = enviado && sinal_.wait_until(trava, prazo, [&] { return it->Entregue; });
        Bytes r = std::move(it->Resposta);
        // The entry is removed whether or not a reply came, so no entry outlives its attempt.
        pendentes_.erase(it);
        if (!chegou)
            continue;
        // Even a refusal proves that the device is reachable, so it too resets the count.
        for (Vinculo& v : vinculos_)
            if (v.Instancia == instancia)
                v.Falhas = 0;
        const std::uint8_t tipo = r[0] >> 4;
        if (tipo == bacnet::kApduSimpleAck || tipo == bacnet::kApduComplexAck) {
            resposta = std::move(r);
            return Resultado::Ack;
        }
        falha_ = TextoRecusa(instancia, r);
        return Resultado::Recusa; // Error, Reject or Abort: the device said no; asking again is no use
    }
    ContarFalha(instancia);
    return Resultado::SemResposta;
}

// On success the caller owns *resposta and must release it through FreeResponse; on failure
// neither output is written. The lock is held for the whole exchange, so other callers wait
// through its retries.
bool KyInterfaceBacnetUdp::Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                                       std::uint8_t** resposta, unsigned* tamanhoResposta) {
    if (requisicao == nullptr || resposta == nullptr || tamanhoResposta == nullptr ||
        tamanho > bacnet::kMaxRequisicaoVM || endereco >= bacnet::kInstanciaNenhuma)
        return false;
    std::lock_guard<std::mutex> trava(trava_);
    if (!aberto_)
        return false;
    const Bytes parametros =
        bacnet::ParametrosPrivados(bacnet::kVendorId, bacnet::kServicoVM, requisicao, tamanho);
    Bytes r;
    switch (Confirmado(endereco, bacnet::kServicoPrivado, parametros, r)) {
    case Resultado::Ack:
        break;
    case Resultado::SemResposta:
        falha_ = "O equipamento BACnet " + std::to_string(endereco) + " não respondeu.";
        return false;
    // Confirmado has already put the device's reason in falha_.
    case Resultado::Recusa:
        return false;
    }
    const std::uint8_t* vm = nullptr;
    std::size_t n = 0;
    // A complex acknowledgement begins with three bytes, the type, the invoke id and the service,
    // so a reply of 12 bytes leaves 9 for the result. A simple acknowledgement counts as Ack in
    // Confirmado but carries no result, so it is turned down here.
    if (r[0] >> 4 != bacnet::kApduComplexAck || r.size() < 3 ||
        !bacnet::LerPrivado(r.data() + 3, r.size() - 3, bacnet::kVendorId, bacnet::kServicoVM, vm, n)) {
        falha_ = "O equipamento BACnet " + std::to_string(endereco) + " respondeu sem um resultado da VM.";
        return false;
    }
    // malloc(0) may return null, which would look like lack of memory, so an empty result still
    // gets one byte and is reported with length 0.
    auto* buffer = static_cast<std::uint8_t*>(std::malloc(n > 0 ? n : 1));
    if (buffer == nullptr)
        return false;
    if (n > 0)
        std::memcpy(buffer, vm, n);
    *resposta = buffer;
    *tamanhoResposta = static_cast<unsigned>(n);
    falha_.clear();
    return true;
}

std::string KyInterfaceBacnetUdp::FalhaTransacao() {
    std::lock_guard<std::mutex> trava(trava_);
    return falha_;
}

// The text is copied to falhaLida_, so the pointer survives later transactions and stays valid
// until the next call of this method or the end of the object.
const char* KyInterfaceBacnetUdp::ErroTransacao() {
    falhaLida_ = FalhaTransacao();
    return falhaLida_.c_str();
}

// Pairs with the malloc in Transaction; null is accepted, as free ignores it.
void KyInterfaceBacnetUdp::FreeResponse(std::uint8_t* resposta) {
    std::free(resposta);
}

// The message asks for no reply, so it is done once the datagram has been sent. Further attempts
// happen only when the device is not found or the send fails, and the caller is not told of a
// final failure.
void KyInterfaceBacnetUdp::TimeSync(unsigned endereco) {
    if (endereco >= bacnet::kInstanciaNenhuma)
        return;
    std::lock_guard<std::mutex> trava(trava_);
    if (!aberto_)
        return;
    const Bytes apdu = bacnet::TimeSync(Agora());
    for (unsigned tentativa = 0; tentativa < config_.Tentativas; ++tentativa) {
        BacnetAddress destino;
        if (Vincular(endereco, destino) && EnviarNpdu(destino, false, apdu))
            return;
    }
}

} // namespace bacnetudp
