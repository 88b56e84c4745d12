#include "KyInterfaceSerialModbusSerial.h"

#include "Prazo.h"

#include <FluxoBytes.h>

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

Configuracao LerBloco(const std::uint8_t* bloco) {
    Configuracao c;
    c.Porta = fluxo::LerU32LE(bloco);
    c.Baud = fluxo::LerU32LE(bloco + 4);
    c.Paridade = fluxo::LerU32LE(bloco + 8);
    c.StopBits = fluxo::LerU32LE(bloco + 12);
    c.TimeoutMs = fluxo::LerU32LE(bloco + 16);
    return c;
}

void EscreverBloco(const Configuracao& c, std::uint8_t* bloco) {
    fluxo::GravarU32LE(bloco, c.Porta);
    fluxo::GravarU32LE(bloco + 4, c.Baud);
    fluxo::GravarU32LE(bloco + 8, c.Paridade);
    fluxo::GravarU32LE(bloco + 12, c.StopBits);
    fluxo::GravarU32LE(bloco + 16, c.TimeoutMs);
}

std::string DispositivoDaPorta(std::uint32_t porta) {
    return "/dev/ttyS" + std::to_string(porta == 0 ? 0 : porta - 1);
}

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

bool KyInterfaceSerialModbusSerial::SetConfig(const void* bloco, int tamanho) {
    if (bloco == nullptr || tamanho != kTamanhoBloco) return false;
    std::lock_guard<std::mutex> trava(trava_);
    std::memcpy(bloco_.data(), bloco, kTamanhoBloco);
    configurado_ = true;
    return true;
}

bool KyInterfaceSerialModbusSerial::Open() {
    std::lock_guard<std::mutex> trava(trava_);
    if (!configurado_) return false;
    if (aberto_) return true;
    config_ = LerBloco(bloco_.data());
    boost::system::error_code ec;
    porta_.open(dispositivo_.empty() ? DispositivoDaPorta(config_.Porta) : dispositivo_, ec);
    if (ec) return false;
    if (!Preparar()) {
        porta_.close(ec);
        return false;
    }
    aberto_ = true;
    return true;
}

bool KyInterfaceSerialModbusSerial::Preparar() {
    const int fd = porta_.native_handle();
    // Nobody else may open the port while it is ours.
    if (::ioctl(fd, TIOCEXCL) != 0) return false;
    using B = asio::serial_port_base;
    boost::system::error_code ec;
    porta_.set_option(B::baud_rate(BaudEfetivo(config_.Baud)), ec);
    if (!ec) porta_.set_option(B::character_size(8), ec);
    if (!ec)
        porta_.set_option(B::parity(config_.Paridade == 1   ? B::parity::odd
                                    : config_.Paridade == 2 ? B::parity::even
                                                            : B::parity::none),
                          ec);
    if (!ec)
        porta_.set_option(B::stop_bits(config_.StopBits == 1 ? B::stop_bits::one : B::stop_bits::two), ec);
    if (!ec) porta_.set_option(B::flow_control(B::flow_control::none), ec);
    if (ec) return false;
    termios t{};
    if (::tcgetattr(fd, &t) != 0) return false;
    // A byte with a parity error reads as a zero byte; zero bytes are data.
    t.c_iflag &= ~static_cast<tcflag_t>(IGNPAR | PARMRK | IGNBRK | BRKINT | ISTRIP | IXON | IXOFF | IXANY);
    if (config_.Paridade == 1 || config_.Paridade == 2) t.c_iflag |= INPCK;
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (::tcsetattr(fd, TCSANOW, &t) != 0) return false;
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

bool KyInterfaceSerialModbusSerial::Unidade(unsigned endereco, std::uint8_t& unidade) {
    if (endereco > 255) return false;
    unidade = static_cast<std::uint8_t>(endereco);
    return true;
}

int KyInterfaceSerialModbusSerial::LerTrecho(modbus::Bytes& buffer, modbus::Relogio::time_point prazo) {
    const int fd = porta_.native_handle();
    std::size_t lidos = 0;
    auto limite = prazo;
    while (buffer.size() < modbus::kMaxCorpo) {
        if (!modbus::EsperarDescritor(fd, POLLIN, limite)) break;
        std::uint8_t b[modbus::kMaxCorpo];
        const ssize_t r = ::read(fd, b, modbus::kMaxCorpo - buffer.size());
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) continue;
        if (r <= 0) return -1;
        buffer.insert(buffer.end(), b, b + r);
        lidos += static_cast<std::size_t>(r);
        // After the first byte, a silence of the interval ends the read.
        limite = std::min(prazo, modbus::Relogio::now() + intervalo_);
    }
    return static_cast<int>(lidos);
}

bool KyInterfaceSerialModbusSerial::Trocar(const modbus::Bytes& corpo, unsigned, modbus::Bytes& resposta) {
    if (!aberto_) return false;
    const int fd = porta_.native_handle();
    const modbus::Bytes quadro = modbus::QuadroRtu(corpo);
    const auto timeout = std::chrono::milliseconds(config_.TimeoutMs);
    for (int tentativa = 0; tentativa < modbus::kTentativas; ++tentativa) {
        std::this_thread::sleep_for(pausa_);
        ::tcflush(fd, TCIOFLUSH);
        if (!modbus::EscreverTudo(fd, quadro.data(), quadro.size(), modbus::Relogio::now() + timeout, false))
            continue;
        // One deadline for the whole attempt: foreign frames on the line cannot extend it.
        const auto prazo = modbus::Relogio::now() + timeout;
        modbus::Bytes buffer;
        bool eco = false;
        for (;;) {
            int r;
            do {
                r = LerTrecho(buffer, prazo);
                if (r < 0) return false;
            } while (r > 0 && buffer.size() < modbus::kMinimoRespostaRtu);
            // An adapter that hears its own transmission hands the request back first. A reply
            // can be byte for byte the request (ResetVM answered with its own two bytes), so a
            // copy with nothing after it by the deadline is taken as the reply.
            if (buffer.size() >= quadro.size() && std::equal(quadro.begin(), quadro.end(), buffer.begin())) {
                buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(quadro.size()));
                eco = true;
                if (buffer.empty() && modbus::Relogio::now() < prazo) continue;
            }
            if (buffer.empty() && eco) buffer = quadro;
            if (buffer.empty()) break;
            const modbus::Veredito v =
                modbus::ConferirRtu(buffer.data(), buffer.size(), corpo[0], corpo[1], resposta);
            if (v == modbus::Veredito::Aceito) return true;
            if (v == modbus::Veredito::Corrompido || modbus::Relogio::now() >= prazo) break;
            buffer.clear(); // another slave's frame: keep listening
        }
    }
    return false;
}

} // namespace serialmodbus
