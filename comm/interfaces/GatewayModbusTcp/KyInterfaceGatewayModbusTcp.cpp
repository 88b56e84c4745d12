#include "KyInterfaceGatewayModbusTcp.h"

#include "Prazo.h"

#include <FluxoBytes.h>

#include <boost/asio/ip/address_v4.hpp>

#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>

namespace gatewaymodbustcp {

namespace asio = boost::asio;
using asio::ip::tcp;

Configuracao LerBloco(const std::uint8_t* bloco) {
    Configuracao c;
    c.TimeoutMs = fluxo::LerU32LE(bloco);
    c.Porta = fluxo::LerU16LE(bloco + 4);
    c.Gateway = fluxo::LerU32LE(bloco + 8);
    c.ManterConexao = bloco[12] != 0;
    return c;
}

void EscreverBloco(const Configuracao& c, std::uint8_t* bloco) {
    fluxo::GravarU32LE(bloco, c.TimeoutMs);
    fluxo::GravarU16LE(bloco + 4, c.Porta);
    fluxo::GravarU32LE(bloco + 8, c.Gateway);
    bloco[12] = c.ManterConexao ? 1 : 0;
}

KyInterfaceGatewayModbusTcp::KyInterfaceGatewayModbusTcp() {
    std::random_device semente;
    transacao_ = static_cast<std::uint16_t>(std::uniform_int_distribution<unsigned>(0, 65534)(semente));
}

KyInterfaceGatewayModbusTcp::~KyInterfaceGatewayModbusTcp() { Close(); }

bool KyInterfaceGatewayModbusTcp::SetConfig(const void* bloco, int tamanho) {
    if (bloco == nullptr || tamanho != kTamanhoBloco)
        return false;
    std::lock_guard<std::mutex> trava(trava_);
    std::memcpy(bloco_.data(), bloco, kTamanhoBloco);
    configurado_ = true;
    return true;
}

bool KyInterfaceGatewayModbusTcp::Open() {
    std::lock_guard<std::mutex> trava(trava_);
    if (!configurado_)
        return false;
    Desconectar();
    config_ = LerBloco(bloco_.data());
    preparado_ = true;
    if (config_.ManterConexao && !Conectar()) {
        preparado_ = false;
        return false;
    }
    return true;
}

bool KyInterfaceGatewayModbusTcp::Close() {
    std::lock_guard<std::mutex> trava(trava_);
    Desconectar();
    preparado_ = false;
    return true;
}

bool KyInterfaceGatewayModbusTcp::Unidade(unsigned endereco, std::uint8_t& unidade) {
    if (endereco > 255)
        return false;
    unidade = static_cast<std::uint8_t>(endereco);
    return true;
}

bool KyInterfaceGatewayModbusTcp::Conectar() {
    Desconectar();
    boost::system::error_code ec;
    const tcp::endpoint gateway(asio::ip::address_v4(config_.Gateway), config_.Porta);
    socket_.open(tcp::v4(), ec);
    if (!ec)
        socket_.non_blocking(true, ec);
    if (!ec) {
        // The connect waits no longer than the configured time-out.
        socket_.connect(gateway, ec);
        if (ec == asio::error::in_progress || ec == asio::error::would_block) {
            const auto prazo = modbus::Relogio::now() + std::chrono::milliseconds(config_.TimeoutMs);
            int erro = ETIMEDOUT;
            if (modbus::EsperarDescritor(socket_.native_handle(), POLLOUT, prazo)) {
                socklen_t tam = sizeof erro;
                if (::getsockopt(socket_.native_handle(), SOL_SOCKET, SO_ERROR, &erro, &tam) != 0)
                    erro = errno;
            }
            ec = erro == 0 ? boost::system::error_code{} : boost::system::error_code(erro, boost::system::system_category());
        }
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
}

bool KyInterfaceGatewayModbusTcp::Trocar(const modbus::Bytes& corpo, unsigned, modbus::Bytes& resposta) {
    if (!preparado_)
        return false;
    if (!(config_.ManterConexao && Conectado()) && !Conectar())
        return false;
    ++transacao_;
    const modbus::Bytes quadro = modbus::QuadroTcp(transacao_, corpo);
    const auto timeout = std::chrono::milliseconds(config_.TimeoutMs);
    bool aceito = false;
    for (int tentativa = 0; tentativa < modbus::kTentativas && !aceito; ++tentativa) {
        // A connection lost in the previous attempt is made again before writing.
        if (!Conectado() && !Conectar())
            continue;
        const int fd = socket_.native_handle();
        if (!modbus::EscreverTudo(fd, quadro.data(), quadro.size(), modbus::Relogio::now() + timeout, true)) {
            Desconectar();
            continue;
        }
        // One deadline for the whole attempt, however many foreign replies arrive in it.
        const auto prazo = modbus::Relogio::now() + timeout;
        for (;;) {
            modbus::Leitura l = modbus::LerExato(fd, cabecalho_.data(), cabecalho_.size(), prazo);
            if (l != modbus::Leitura::Ok) {
                // After a partial frame the stream is out of step: start over on a new connection.
                if (l == modbus::Leitura::Falha)
                    Desconectar();
                break;
            }
            const std::size_t tamanho = fluxo::LerU16BE(cabecalho_.data() + 4);
            if (tamanho < 2 || tamanho > recebido_.size()) {
                Desconectar();
                break;
            }
            l = modbus::LerExato(fd, recebido_.data(), tamanho, prazo);
            if (l != modbus::Leitura::Ok) {
                Desconectar();
                break;
            }
            if (fluxo::LerU16BE(cabecalho_.data()) != transacao_)
                continue;
            const modbus::Veredito v = modbus::ConferirCorpo(recebido_.data(), tamanho, corpo[1]);
            if (v == modbus::Veredito::Alheio)
                continue;
            if (v == modbus::Veredito::Aceito) {
                resposta.assign(recebido_.begin(), recebido_.begin() + static_cast<std::ptrdiff_t>(tamanho));
                aceito = true;
            }
            break;
        }
    }
    if (!config_.ManterConexao)
        Desconectar();
    return aceito;
}

} // namespace gatewaymodbustcp
