#include "KyInterfaceSerialModbusSerial.h"

#include "MotivoSistema.h"
#include "PortasSeriais.h"
#include "Prazo.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace serialmodbus {

namespace asio = boost::asio;

namespace {

// The system's reason in the program's words; another category's in its own.
std::string Motivo(const boost::system::error_code& ec) {
    if (ec.category() == boost::system::system_category() ||
        ec.category() == boost::system::generic_category())
        return sistema::Motivo(ec.value());
    return ec.message();
}

} // namespace

unsigned BaudEfetivo(std::uint32_t baud) {
    switch (baud) {
    case 9600:
    case 19200:
    case 38400:
    case 57600:
    case 115200:
        return baud;
    default:
        return 9600;
    }
}

KyInterfaceSerialModbusSerial::~KyInterfaceSerialModbusSerial() {
    Close();
}

bool KyInterfaceSerialModbusSerial::Abrir(const std::uint8_t* bloco) {
    if (aberto_)
        return true;
    config_ = LerBloco(bloco);
    timeout_ = std::chrono::milliseconds(config_.TimeoutMs);
    std::string motivo;
    const std::string dispositivo =
        dispositivo_.empty() ? PortasSeriais::Dispositivo(config_.Porta, &motivo) : dispositivo_;
    if (!motivo.empty()) {
        // The user's choice for the port is not known: no other line is opened in its place.
        erro_ = "A porta serial " + PortasSeriais::Nome(config_.Porta) + " não foi aberta: " + motivo;
        return false;
    }
    boost::system::error_code ec;
    porta_.open(dispositivo, ec);
    if (ec) {
        // The session shows this beside its own message.
        erro_ = "A porta serial " + PortasSeriais::Nome(config_.Porta) + " (" + dispositivo + ") " +
                (ec == boost::system::errc::no_such_file_or_directory ? std::string("não existe.")
                                                                      : "não abriu: " + Motivo(ec) + ".");
        return false;
    }
    if (!Preparar()) {
        porta_.close(ec);
        return false;
    }
    eco_ = Eco::Desconhecido;
    aberto_ = true;
    return true;
}

bool KyInterfaceSerialModbusSerial::Preparar() {
    const int fd = porta_.native_handle();
    // Nobody else may open the port while it is ours.
    if (::ioctl(fd, TIOCEXCL) != 0)
        return false;
    using B = asio::serial_port_base;
    boost::system::error_code ec;
    porta_.set_option(B::baud_rate(BaudEfetivo(config_.Baud)), ec);
    if (!ec)
        porta_.set_option(B::character_size(8), ec);
    if (!ec)
        porta_.set_option(B::parity(config_.Paridade == 1   ? B::parity::odd
                                    : config_.Paridade == 2 ? B::parity::even
                                                            : B::parity::none),
                          ec);
    if (!ec)
        porta_.set_option(B::stop_bits(config_.StopBits == 1 ? B::stop_bits::one : B::stop_bits::two), ec);
    if (!ec)
        porta_.set_option(B::flow_control(B::flow_control::none), ec);
    if (ec)
        return false;
    termios t{};
    if (::tcgetattr(fd, &t) != 0)
        return false;
    // A byte with a parity error reads as a zero byte; zero bytes are data.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNPAR | PARMRK | IGNBRK | BRKINT | ISTRIP | IXON | IXOFF | IXANY);
    if (config_.Paridade == 1 || config_.Paridade == 2)
        t.c_iflag |= INPCK;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0)
        return false;
    // DTR on, and RTS raised only while sending for RS-485 direction, where the adapter can.
    int dtr = TIOCM_DTR;
    (void)::ioctl(fd, TIOCMBIS, &dtr);
    serial_rs485 rs485{};
    rs485.flags = SER_RS485_ENABLED | SER_RS485_RTS_ON_SEND;
    (void)::ioctl(fd, TIOCSRS485, &rs485);
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
}

bool KyInterfaceSerialModbusSerial::Close() {
    std::lock_guard<std::mutex> trava(trava_);
    if (aberto_) {
        boost::system::error_code ec;
        porta_.close(ec);
        aberto_ = false;
    }
    return true;
}

int KyInterfaceSerialModbusSerial::LerTrecho(modbus::Bytes& buffer, modbus::Relogio::time_point inicio,
                                             modbus::Relogio::time_point prazo) {
    const int fd = porta_.native_handle();
    std::size_t lidos = 0;
    auto limite = std::min(inicio, prazo);
    while (buffer.size() < modbus::kMaxCorpo) {
        if (!modbus::EsperarDescritor(fd, POLLIN, limite))
            break;
        std::uint8_t b[modbus::kMaxCorpo];
        const ssize_t r = ::read(fd, b, modbus::kMaxCorpo - buffer.size());
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;
        if (r <= 0)
            return -1;
        buffer.insert(buffer.end(), b, b + r);
        lidos += static_cast<std::size_t>(r);
        // After the first byte, a silence of the interval ends the read.
        limite = std::min(prazo, modbus::Relogio::now() + intervalo_);
    }
    return static_cast<int>(lidos);
}

bool KyInterfaceSerialModbusSerial::LerQuadro(modbus::Bytes& buffer, modbus::Relogio::time_point inicio,
                                              modbus::Relogio::time_point prazo) {
    for (;;) {
        const int r = LerTrecho(buffer, buffer.empty() ? inicio : prazo, prazo);
        if (r < 0)
            return false;
        if (r == 0 || buffer.size() >= modbus::kMinimoRespostaRtu)
            return true;
    }
}

bool KyInterfaceSerialModbusSerial::Iniciar(const modbus::Bytes& corpo, unsigned, modbus::Bytes& quadro) {
    if (!aberto_)
        return false;
    quadro = modbus::QuadroRtu(corpo);
    return true;
}

bool KyInterfaceSerialModbusSerial::Enviar(const modbus::Bytes& quadro) {
    const int fd = porta_.native_handle();
    std::this_thread::sleep_for(pausa_);
    // Whatever is still on the line (a late reply to an earlier attempt) can never be this reply.
    ::tcflush(fd, TCIOFLUSH);
    if (linha_)
        linha_(quadro);
    if (!modbus::EscreverTudo(fd, quadro.data(), quadro.size(), modbus::Relogio::now() + Timeout(), false))
        return false;
    ::tcdrain(fd);
    // A slave answers only after the request and a silence of 3.5 characters: bytes already
    // waiting as the last byte goes out are the line's own.
    int esperando = 0;
    antesDoFim_ = ::ioctl(fd, FIONREAD, &esperando) == 0 && esperando > 0;
    if (olhar_)
        olhar_();
    enviado_ = quadro;
    primeiro_ = true;
    ecoVisto_ = false;
    return true;
}

std::optional<modbus::Veredito> KyInterfaceSerialModbusSerial::Receber(const modbus::Bytes& corpo,
                                                                       modbus::Relogio::time_point prazo,
                                                                       modbus::Bytes& resposta) {
    modbus::Bytes buffer;
    if (!LerQuadro(buffer, prazo, prazo))
        return std::nullopt;
    if (buffer.empty())
        return std::nullopt;
    // The echo is told by its bytes: what comes back starting with the request is the request
    // handed back by the adapter, and the reply follows it.
    std::optional<Eco> visto;
    if (primeiro_) {
        primeiro_ = false;
        const bool eco =
            buffer.size() >= enviado_.size() && std::equal(enviado_.begin(), enviado_.end(), buffer.begin());
        if (eco && buffer.size() > enviado_.size()) {
            ecoVisto_ = true;
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(enviado_.size()));
            if (buffer.size() < modbus::kMinimoRespostaRtu && !LerQuadro(buffer, prazo, prazo))
                return std::nullopt;
        } else if (eco && (eco_ == Eco::Ecoa || antesDoFim_)) {
            // The line echoes (or handed this back before the request was out, which no reply
            // can): this is the echo, and the reply is still to come.
            ecoVisto_ = true;
            return modbus::Veredito::Alheio;
        } else if (eco) {
            // The echo, or a reply byte for byte its request (ResetVM(0) answered "06 00"): a frame
            // that follows soon is the reply; none, and this one is.
            modbus::Bytes seguinte;
            if (!LerQuadro(seguinte, std::min(prazo, modbus::Relogio::now() + seguinte_), prazo))
                return std::nullopt;
            if (!seguinte.empty()) {
                ecoVisto_ = true;
                buffer = std::move(seguinte);
            } else {
                visto = eco_; // nothing learnt
            }
        }
    }
    // Another slave's frame is Alheio: the base keeps listening until the deadline.
    const modbus::Veredito v =
        modbus::ConferirRtu(buffer.data(), buffer.size(), corpo[0], corpo[1], resposta);
    if (v == modbus::Veredito::Aceito)
        eco_ = visto.value_or(ecoVisto_ ? Eco::Ecoa : Eco::NaoEcoa);
    return v;
}

} // namespace serialmodbus
