#pragma once

// Modbus RTU on a serial port: frames with CRC, the controller chosen by its slave address.

#include "KyInterfaceModbus.h"
#include "Prazo.h"

#include <BlocoConfig.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/serial_port.hpp>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace serialmodbus {

inline constexpr int kTamanhoBloco = 20;

struct Configuracao {
    std::uint32_t Porta = 1; // 1 is COM1; its device is in the user's settings (PortasSeriais)
    std::uint32_t Baud = 19200;
    std::uint32_t Paridade = 0; // 0 none, 1 odd, 2 even
    std::uint32_t StopBits = 1;
    std::uint32_t TimeoutMs = 500;
};
// The configuration block: five little-endian u32.
inline constexpr bloco_config::Bloco<Configuracao, 5> kBloco{kTamanhoBloco,
                                                             bloco_config::Enchimento::Mantido,
                                                             {{0, &Configuracao::Porta},
                                                              {4, &Configuracao::Baud},
                                                              {8, &Configuracao::Paridade},
                                                              {12, &Configuracao::StopBits},
                                                              {16, &Configuracao::TimeoutMs}}};

// The line speed actually used: the supported ones, anything else 9600.
unsigned BaudEfetivo(std::uint32_t baud);

class KyInterfaceSerialModbusSerial : public KyInterfaceModbus {
public:
    KyInterfaceSerialModbusSerial() : KyInterfaceModbus(kTamanhoBloco) {}
    ~KyInterfaceSerialModbusSerial() override;

    bool Close() override;

    // Tests open a pseudo-terminal instead of the configured port, and set the line waits: the
    // pause before each attempt, the silence that ends a read, and how long a frame equal to the
    // request waits for a frame after it.
    void DefinirDispositivo(std::string caminho) { dispositivo_ = std::move(caminho); }
    void DefinirEsperas(std::chrono::milliseconds pausa, std::chrono::milliseconds intervalo,
                        std::chrono::milliseconds seguinte) {
        pausa_ = pausa;
        intervalo_ = intervalo;
        seguinte_ = seguinte;
    }

    // Tests stand for the line: called with each frame just before it goes out, and once the
    // line was looked at after it went out.
    void DefinirLinha(std::function<void(const modbus::Bytes&)> linha) { linha_ = std::move(linha); }
    void DefinirOlhar(std::function<void()> olhar) { olhar_ = std::move(olhar); }

protected:
    bool Iniciar(const modbus::Bytes& corpo, unsigned endereco, modbus::Bytes& quadro) override;
    bool Enviar(const modbus::Bytes& quadro) override;
    std::optional<modbus::Veredito> Receber(const modbus::Bytes& corpo, modbus::Relogio::time_point prazo,
                                            modbus::Bytes& resposta) override;

private:
    // What the line is known to do with what the PC sends: an adapter that hears its own
    // transmission hands every frame back. Learned anew each time the port opens.
    enum class Eco { Desconhecido, Ecoa, NaoEcoa };

    // Why the port did not open names it.
    bool Abrir(const std::uint8_t* bloco) override;
    bool Preparar();
    // Bytes until the line is silent for the interval after the first one, the buffer is full
    // or prazo passes; the first byte is awaited only until inicio. -1 when the port fails.
    int LerTrecho(modbus::Bytes& buffer, modbus::Relogio::time_point inicio,
                  modbus::Relogio::time_point prazo);
    // One frame: reads on while fewer than the minimum bytes are in and bytes keep coming; the
    // first byte is awaited until inicio.
    bool LerQuadro(modbus::Bytes& buffer, modbus::Relogio::time_point inicio,
                   modbus::Relogio::time_point prazo);

    Configuracao config_;
    std::string dispositivo_;
    std::chrono::milliseconds pausa_{modbus::kPausaRtuMs};
    std::chrono::milliseconds intervalo_{modbus::kIntervaloRtuMs};
    std::chrono::milliseconds seguinte_{modbus::kEsperaSeguinteRtuMs};
    // The attempt under way: the frame sent, whether its first frame back is still to be judged,
    // whether the echo was seen, and whether bytes were waiting as soon as the frame was out.
    modbus::Bytes enviado_;
    bool primeiro_ = false;
    bool ecoVisto_ = false;
    bool antesDoFim_ = false;
    Eco eco_ = Eco::Desconhecido;
    std::function<void(const modbus::Bytes&)> linha_;
    std::function<void()> olhar_;
    boost::asio::io_context io_;
    boost::asio::serial_port porta_{io_};
};

inline Configuracao LerBloco(const std::uint8_t* bloco) {
    return kBloco.Ler(bloco);
}

inline void EscreverBloco(const Configuracao& c, std::uint8_t* bloco) {
    kBloco.Escrever(c, bloco);
}

} // namespace serialmodbus
