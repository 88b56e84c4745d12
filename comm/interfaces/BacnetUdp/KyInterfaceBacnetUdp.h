#pragma once

// BACnet/IP: each VM request travels as a ConfirmedPrivateTransfer to the controller, found by
// its device instance with Who-Is/I-Am (and through a router when it sits on another network).
// A listener thread of the transport's own receives every datagram and wakes the waiting caller.

#include <ConfiguracaoUdp.h>
#include <KyInterfaceBase.h>

#include <BacnetQuadro.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace bacnetudp {

inline constexpr int kTamanhoBloco = 136;

struct Configuracao : ConfiguracaoUdp {
    Configuracao() : ConfiguracaoUdp{bacnet::kTimeoutPadrao, bacnet::kPortaPadrao, {}} {}
    std::uint8_t Tentativas = bacnet::kTentativasPadrao;
};
inline constexpr std::size_t kOffsetInterface = 8;
inline constexpr std::size_t kMaxCaracteresInterface = 63; // the terminating zero comes after
// The configuration block, little-endian: time-out (ms) of each wait, local port, attempts per
// request, a reserved byte, and the local interface address as UTF-16 text. Written whole: an
// interface text longer than the field is cut, never written past it.
inline constexpr auto kBloco =
    BlocoUdp<Configuracao, 1>(kTamanhoBloco, kOffsetInterface, kMaxCaracteresInterface,
                              kMaxCaracteresInterface, {{{6, &Configuracao::Tentativas}}});

struct InterfaceRede {
    std::uint32_t Endereco;
    std::uint32_t Mascara;
};
// The computer's IPv4 interfaces (at most 32), from the operating system.
std::vector<InterfaceRede> InterfacesLocais();
// The directed broadcast address of the interface whose address is the text; with no such
// interface (or no text) the limited broadcast 255.255.255.255.
std::uint32_t EnderecoDifusao(const std::string& interfaceTexto, const std::vector<InterfaceRede>& lista);

class KyInterfaceBacnetUdp final : public KyInterfaceBase {
public:
    KyInterfaceBacnetUdp() : KyInterfaceBase(kTamanhoBloco) {}
    ~KyInterfaceBacnetUdp() override;

    bool Close() override;
    bool Transaction(unsigned endereco, const std::uint8_t requisicao[], unsigned tamanho,
                     std::uint8_t** resposta, unsigned* tamanhoResposta) override;
    void FreeResponse(std::uint8_t* resposta) override;
    unsigned MaxBlockSize() override { return bacnet::kMaxBlocoConfig; }
    void TimeSync(unsigned endereco) override;

    // Why the last transaction failed, as the user should read it: a device that did not answer is
    // told apart from one that answered with an Error (its class and code), a Reject or an Abort.
    // Empty after a transaction that succeeded.
    std::string FalhaTransacao();
    const char* ErroTransacao() override;

    // The receive steps for one datagram from ip:porta; the listener thread runs them.
    void Receber(const std::uint8_t* d, std::size_t n, std::uint32_t ip, std::uint16_t porta);

    // Tests shorten the wait for a router and look at where broadcasts go.
    void DefinirEsperaRoteador(std::chrono::milliseconds espera) { esperaRoteador_ = espera; }
    std::uint32_t Difusao() const { return difusao_; }
    bool Vinculado(std::uint32_t instancia);

private:
    using Relogio = std::chrono::steady_clock;
    struct Vinculo {
        std::uint32_t Instancia;
        bacnet::BacnetAddress Endereco;
        bool Vinculado = false;
        unsigned Falhas = 0;
    };
    struct Rota {
        std::uint16_t Rede;
        std::uint32_t Ip = 0;
        std::uint16_t Porta = 0;
        bool Conhecida = false;
    };
    struct Pendente {
        std::uint8_t Invoke;
        bacnet::BacnetAddress De; // only the device asked may answer
        bool Entregue = false;
        bacnet::Bytes Resposta;
    };
    enum class Resultado { SemResposta, Ack, Recusa };

    bool Abrir(const std::uint8_t* bloco) override;
    void Fechar();
    void Ouvir();
    bool Vincular(std::uint32_t instancia, bacnet::BacnetAddress& endereco);
    bool EnviarNpdu(const bacnet::BacnetAddress& a, bool esperaResposta, const bacnet::Bytes& apdu);
    bool EnviarPara(std::uint8_t funcao, const bacnet::Bytes& npdu, std::uint32_t ip, std::uint16_t porta);
    Resultado Confirmado(std::uint32_t instancia, std::uint8_t servico, const bacnet::Bytes& parametros,
                         bacnet::Bytes& resposta);
    void ContarFalha(std::uint32_t instancia);

    Configuracao config_;
    std::uint32_t difusao_ = 0xFFFFFFFF;
    std::chrono::milliseconds esperaRoteador_ = bacnet::kEsperaRoteador;

    boost::asio::io_context io_;
    boost::asio::ip::udp::socket socket_{io_};
    int pararFd_ = -1;
    std::thread ouvinte_;

    // The three tables, shared with the listener thread; every look-up happens under this mutex,
    // so the listener never touches an entry the caller removed.
    std::mutex mutexTabelas_;
    std::condition_variable sinal_;
    std::list<Vinculo> vinculos_;
    std::list<Rota> rotas_;
    std::list<Pendente> pendentes_;
    std::uint8_t proximoInvoke_ = 0;
    std::string falha_;     // under the transport lock
    std::string falhaLida_; // what ErroTransacao last handed out
};

inline Configuracao LerBloco(const std::uint8_t* bloco) {
    return kBloco.Ler(bloco);
}

inline void EscreverBloco(const Configuracao& c, std::uint8_t* bloco) {
    kBloco.Escrever(c, bloco);
}

} // namespace bacnetudp
