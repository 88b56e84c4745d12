/*
 * Carries Modbus requests to a gateway over a TCP connection, each frame marked with a transaction
 * number. An exchange runs through Iniciar, which connects and builds the frame, Enviar, which
 * writes it, Receber, which reads and checks one reply, and Terminar, which drops a connection
 * that is not to be kept. Ler feeds Receber from a buffer that outlives the call, so Desconectar
 * empties it along with the socket. After a failure that closed the connection, the next Iniciar
 * or Enviar connects again.
 */
#include "KyInterfaceGatewayModbusTcp.h"

#include "Prazo.h"

#include <FluxoBytes.h>

#include <boost/asio/ip/address_v4.hpp>

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

namespace gatewaymodbustcp {

namespace asio = boost::asio;
using asio::ip::tcp;

bool KyInterfaceGatewayModbusTcp::Abrir(const std::uint8_t* bloco) {
    Desconectar();
    config_ = LerBloco(bloco);
    timeout_ = std::chrono::milliseconds(config_.TimeoutMs);
    // A gateway that cannot be reached now is reported, but each exchange connects again.
    preparado_ = true;
    // Without ManterConexao nothing is tried here, so an unreachable gateway shows only at the
    // first exchange.
    return !config_.ManterConexao || Conectar();
}

bool KyInterfaceGatewayModbusTcp::Close() {
    std::lock_guard<std::mutex> trava(trava_);
    Desconectar();
    preparado_ = false;
    return true;
}

bool KyInterfaceGatewayModbusTcp::Conectar() {
    Desconectar();
    boost::system::error_code ec;
    socket_.open(tcp::v4(), ec);
    if (!ec)
        socket_.non_blocking(true, ec);
    if (!ec) {
        // The connect waits no longer than the configured time-out (the library's own connect
        // would wait for the system's, minutes).
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(config_.Porta);
        sa.sin_addr.s_addr = htonl(config_.Gateway);
        int erro = 0;
        if (::connect(socket_.native_handle(), reinterpret_cast<const sockaddr*>(&sa), sizeof sa) != 0) {
            erro = errno;
            if (erro == EINPROGRESS || erro == EINTR) {
                const auto prazo = modbus::Relogio::now() + std::chrono::milliseconds(config_.TimeoutMs);
                // Stands unless the socket turns writable in time; SO_ERROR then replaces it with
                // the outcome of the connect, 0 for success.
                erro = ETIMEDOUT;
                if (modbus::EsperarDescritor(socket_.native_handle(), POLLOUT, prazo)) {
                    socklen_t tam = sizeof erro;
                    if (::getsockopt(socket_.native_handle(), SOL_SOCKET, SO_ERROR, &erro, &tam) != 0)
                        erro = errno;
                }
            }
        }
        if (erro != 0)
            ec = boost::system::error_code(erro, boost::system::system_category());
    }
    if (!ec)
        socket_.set_option(tcp::no_delay(true), ec);
    if (ec) {
        Desconectar();
        return false;
    }
    aberto_ = true;
    return true;
}

void KyInterfaceGatewayModbusTcp::Desconectar() {
    boost::system::error_code ec;
    socket_.close(ec);
    aberto_ = false;
    // Bytes left from the old connection must not be taken for the start of a reply on the new
    // one.
    inicioEntrada_ = fimEntrada_ = 0;
}

modbus::Leitura KyInterfaceGatewayModbusTcp::Ler(std::uint8_t* p, std::size_t n,
                                                 modbus::Relogio::time_point prazo) {
    std::size_t lidos = 0;
    while (lidos < n) {
        if (inicioEntrada_ < fimEntrada_) {
            const std::size_t k = std::min(n - lidos, fimEntrada_ - inicioEntrada_);
            std::memcpy(p + lidos, entrada_.data() + inicioEntrada_, k);
            inicioEntrada_ += k;
            lidos += k;
            continue;
        }
        // With nothing read the stream is still in step, so a time-out is Tempo; after 3 bytes of
        // a header it is Falha.
        if (!modbus::EsperarDescritor(socket_.native_handle(), POLLIN, prazo))
            return lidos == 0 ? modbus::Leitura::Tempo : modbus::Leitura::Falha;
        const ssize_t r = ::recv(socket_.native_handle(), entrada_.data(), entrada_.size(), MSG_DONTWAIT);
        if (r > 0) {
            inicioEntrada_ = 0;
            fimEntrada_ = static_cast<std::size_t>(r);
        } else if (r == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
            return modbus::Leitura::Falha;
        }
    }
    return modbus::Leitura::Ok;
}

bool KyInterfaceGatewayModbusTcp::Iniciar(const modbus::Bytes& corpo, unsigned, modbus::Bytes& quadro) {
    if (!preparado_)
        return false;
    // Without ManterConexao an exchange starts on a new connection even if a socket is still open.
    if (!(config_.ManterConexao && Conectado()) && !Conectar())
        return false;
    // The number changes per exchange, not in Enviar, so a frame sent again keeps it. After 65535
    // it wraps to 0.
    ++transacao_;
    quadro = modbus::QuadroTcp(transacao_, corpo);
    return true;
}

bool KyInterfaceGatewayModbusTcp::Enviar(const modbus::Bytes& quadro) {
    // A connection lost in the previous attempt is made again before writing.
    if (!Conectado() && !Conectar())
        return false;
    if (!modbus::EscreverTudo(socket_.native_handle(), quadro.data(), quadro.size(),
                              modbus::Relogio::now() + Timeout(), true)) {
        // Part of the frame may already be out, and a further frame on this connection would be
        // read as its continuation.
        Desconectar();
        return false;
    }
    return true;
}

std::optional<modbus::Veredito> KyInterfaceGatewayModbusTcp::Receber(const modbus::Bytes& corpo,
                                                                     modbus::Relogio::time_point prazo,
                                                                     modbus::Bytes& resposta) {
    modbus::Leitura l = Ler(cabecalho_.data(), cabecalho_.size(), prazo);
    if (l != modbus::Leitura::Ok) {
        // After a partial frame the stream is out of step: start over on a new connection.
        if (l == modbus::Leitura::Falha)
            Desconectar();
        return std::nullopt;
    }
    const std::size_t tamanho = fluxo::LerU16BE(cabecalho_.data() + 4);
    // The length counts the bytes that follow it: 5 means 5 more to read. Unit and function code
    // need at least 2, and recebido_ sets the upper limit. The header is already consumed, so even
    // a plain time-out here costs the connection.
    if (tamanho < 2 || tamanho > recebido_.size() ||
        Ler(recebido_.data(), tamanho, prazo) != modbus::Leitura::Ok) {
        Desconectar();
        return std::nullopt;
    }
    // The whole frame has been read by now, so a late reply to an earlier request is passed over
    // with the stream still in step.
    if (fluxo::LerU16BE(cabecalho_.data()) != transacao_)
        return modbus::Veredito::Alheio;
    const modbus::Veredito v = modbus::ConferirCorpo(recebido_.data(), tamanho, corpo[1]);
    if (v == modbus::Veredito::Aceito)
        resposta.assign(recebido_.begin(), recebido_.begin() + static_cast<std::ptrdiff_t>(tamanho));
    return v;
}

void KyInterfaceGatewayModbusTcp::Terminar() {
    if (!config_.ManterConexao)
        Desconectar();
}

} // namespace gatewaymodbustcp
