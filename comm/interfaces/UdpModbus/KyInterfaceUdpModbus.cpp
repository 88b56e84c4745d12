/*
 * Carries Modbus requests to controllers over one UDP socket and decodes their replies. The public
 * reads and writes build a request body and pass it to Operacao or, for data blocks, to Trocar.
 * Iniciar, Enviar and Receber are the steps of an exchange, in that order: Iniciar fixes the
 * destination and the transaction number, and Receber holds the reply against both. Abrir must
 * have opened the socket before, and the decoded values are written only after the exchange has
 * succeeded.
 */
#include "KyInterfaceUdpModbus.h"

#include "Prazo.h"

#include <AberturaUdp.h>

#include <FluxoBytes.h>
#include <Windows1252.h>

#include <boost/asio/ip/address_v4.hpp>

#include <poll.h>

namespace udpmodbus {

namespace asio = boost::asio;
using asio::ip::udp;

bool KyInterfaceUdpModbus::Abrir(const std::uint8_t* bloco) {
    // An open interface ignores the block given: new settings take effect only after Close.
    if (aberto_)
        return true;
    config_ = udpmodbus::LerBloco(bloco);
    timeout_ = std::chrono::milliseconds(config_.TimeoutMs);
    if (!AbrirUdpLocal(socket_, config_.Interface, config_.PortaLocal, false, erro_))
        return false;
    // The new socket has no peer yet. Without this reset, Iniciar would find the former controller
    // still noted here, skip the connect, and Enviar would have no destination.
    conectado_ = udp::endpoint();
    aberto_ = true;
    return true;
}

bool KyInterfaceUdpModbus::Close() {
    // Shares the lock with LerBlocoDados, so a block exchange under way ends before the socket is
    // closed.
    std::lock_guard<std::mutex> trava(trava_);
    boost::system::error_code ec;
    socket_.close(ec);
    aberto_ = false;
    return true;
}

bool KyInterfaceUdpModbus::Iniciar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& quadro) {
    if (!socket_.is_open())
        return false;
    // The number holds the IPv4 address with its first part in the highest byte, the same order
    // _FormatAddress prints.
    destino_ = udp::endpoint(asio::ip::address_v4(endereco), portaRemota_);
    // Tied to the controller: the system keeps the route and drops datagrams from anyone else.
    if (destino_ != conectado_) {
        boost::system::error_code ec;
        socket_.connect(destino_, ec);
        if (ec)
            return false;
        conectado_ = destino_;
    }
    // A new number for each frame built lets Receber tell a late reply to an earlier one apart;
    // after 65535 it wraps to 0.
    ++transacao_;
    quadro = modbus::QuadroUdp(transacao_, corpo);
    return true;
}

bool KyInterfaceUdpModbus::Enviar(const modbus::Bytes& quadro) {
    boost::system::error_code ec;
    socket_.send(asio::buffer(quadro), 0, ec);
    return !ec;
}

std::optional<modbus::Veredito> KyInterfaceUdpModbus::Receber(const modbus::Bytes& corpo,
                                                              modbus::Relogio::time_point prazo,
                                                              modbus::Bytes& resposta) {
    // The deadline is a fixed point in time, so going round again does not lengthen the wait.
    for (;;) {
        // Nothing can be there right after sending: wait first, then take what came.
        if (!modbus::EsperarDescritor(socket_.native_handle(), POLLIN, prazo))
            return std::nullopt;
        // The sender is checked although the socket is connected: connecting to another controller
        // does not empty the receive queue, and a datagram from the former one may still be in it.
        udp::endpoint origem;
        boost::system::error_code ec;
        const std::size_t n = socket_.receive_from(asio::buffer(recebido_), origem, 0, ec);
        // A refusal reported by the network is no reply: the attempt waits out its deadline.
        if (ec == asio::error::would_block || ec == asio::error::try_again ||
            ec == asio::error::connection_refused)
            continue;
        if (ec)
            return std::nullopt;
        // Only the controller we asked may answer.
        if (origem != destino_)
            return modbus::Veredito::Alheio;
        // The second byte of the request body is the function code, which the reply is checked
        // against together with the transaction number.
        return modbus::ConferirUdp(recebido_.data(), n, transacao_, corpo[1], resposta);
    }
}

bool KyInterfaceUdpModbus::LerRegistros(std::uint8_t funcao, unsigned endereco, std::uint16_t primeiro,
                                        unsigned quantidade, std::uint16_t* valores) {
    if (valores == nullptr || quantidade < 1 || quantidade > modbus::kMaxRegistrosLeitura)
        return false;
    modbus::Bytes r;
    // The third reply byte counts the data bytes, two per register: a request for 10 registers is
    // accepted only with 20 there. On any mismatch valores stays untouched.
    if (!Operacao(modbus::CorpoLerRegistros(modbus::kUnidadeUdp, funcao, primeiro,
                                            static_cast<std::uint16_t>(quantidade)),
                  endereco, r) ||
        r[2] != 2 * quantidade)
        return false;
    // Data starts after unit, function and byte count, high byte first: register 2 is at offsets 7
    // and 8, and bytes 0x12 0x34 give 0x1234.
    for (unsigned i = 0; i < quantidade; ++i)
        valores[i] = fluxo::LerU16BE(r.data() + 3 + 2 * i);
    return true;
}

bool KyInterfaceUdpModbus::ReadHoldingRegisters(unsigned endereco, std::uint16_t primeiro,
                                                unsigned quantidade, std::uint16_t* valores) {
    return LerRegistros(modbus::kFuncLerHolding, endereco, primeiro, quantidade, valores);
}

bool KyInterfaceUdpModbus::ReadInputRegisters(unsigned endereco, std::uint16_t primeiro, unsigned quantidade,
                                              std::uint16_t* valores) {
    return LerRegistros(modbus::kFuncLerInput, endereco, primeiro, quantidade, valores);
}

bool KyInterfaceUdpModbus::WriteSingleRegister(unsigned endereco, std::uint16_t registro,
                                               std::uint16_t valor) {
    modbus::Bytes r;
    return Operacao(modbus::CorpoEscreverRegistro(modbus::kUnidadeUdp, registro, valor), endereco, r);
}

bool KyInterfaceUdpModbus::ReadDeviceIdentification(unsigned endereco, std::string& fabricante,
                                                    std::string& produto, std::string& revisao) {
    modbus::Bytes r;
    if (!Operacao(modbus::CorpoIdentificacao(modbus::kUnidadeUdp), endereco, r))
        return false;
    // Published layout: MEI type, read code, conformity, more follows, next object, count.
    fluxo::LeitorBytes l(r);
    std::uint8_t quantidade;
    // Offset 7 is the object count: unit and function take 0 and 1, and the five fields named
    // above take 2 to 6.
    if (!l.Posicionar(7) || !l.U8(quantidade))
        return false;
    std::string* destinos[3] = {&fabricante, &produto, &revisao};
    // Each object is an id, a length and that many bytes of text. The text is consumed even for
    // ids above 2, which keeps the reader at the start of the next object. An object the
    // controller does not send leaves its string as the caller passed it, and a list cut short
    // returns false with the earlier strings already set.
    for (unsigned i = 0; i < quantidade; ++i) {
        std::uint8_t id, tamanho;
        const std::uint8_t* texto;
        if (!l.U8(id) || !l.U8(tamanho) || !l.Bloco(tamanho, texto))
            return false;
        if (id < 3)
            *destinos[id] =
                win1252::ParaUtf8(std::string_view(reinterpret_cast<const char*>(texto), tamanho));
    }
    return true;
}

bool KyInterfaceUdpModbus::LerBlocoDados(std::uint8_t funcao, unsigned endereco, std::uint16_t primeiro,
                                         std::uint16_t segundo, const std::tm& quando, std::uint8_t* destino,
                                         unsigned& tamanho, std::uint16_t& numero) {
    modbus::Bytes r;
    {
        // Held for the exchange only; the reply is in a local buffer, so decoding needs no lock.
        std::lock_guard<std::mutex> trava(trava_);
        if (!Trocar(modbus::CorpoBloco(modbus::kUnidadeUdp, funcao, primeiro, segundo, quando), endereco, r))
            return false;
    }
    if (modbus::EhExcecao(r)) {
        // In an exception reply the third byte is the exception code. An illegal value counts as
        // success with zero bytes, leaving destino and numero unset; other codes are failures.
        if (r[2] != modbus::kExcValorIlegal)
            return false;
        tamanho = 0; // no data
        return true;
    }
    const unsigned n = r[4];
    // The data starts one byte later for function 101: with 10 bytes it spans offsets 6 to 15 for
    // function 100 and 7 to 16 for 101.
    const std::size_t inicio = funcao == modbus::kFuncBloco100 ? 6 : 7;
    // On entry tamanho is the room in destino. A block that does not fit is refused whole, never
    // cut, and tamanho then keeps the caller's value.
    if (n > tamanho || (n > 0 && destino == nullptr))
        return false;
    std::copy(r.begin() + static_cast<std::ptrdiff_t>(inicio),
              r.begin() + static_cast<std::ptrdiff_t>(inicio + n), destino);
    tamanho = n;
    numero = fluxo::LerU16BE(r.data() + 2);
    return true;
}

bool KyInterfaceUdpModbus::ReadBlock100(unsigned endereco, std::uint16_t primeiro, std::uint16_t segundo,
                                        const std::tm& quando, std::uint8_t* destino, unsigned& tamanho,
                                        std::uint16_t& numero) {
    return LerBlocoDados(modbus::kFuncBloco100, endereco, primeiro, segundo, quando, destino, tamanho,
                         numero);
}

bool KyInterfaceUdpModbus::ReadBlock101(unsigned endereco, std::uint16_t primeiro, std::uint16_t segundo,
                                        const std::tm& quando, std::uint8_t* destino, unsigned& tamanho,
                                        std::uint16_t& numero) {
    return LerBlocoDados(modbus::kFuncBloco101, endereco, primeiro, segundo, quando, destino, tamanho,
                         numero);
}

} // namespace udpmodbus
