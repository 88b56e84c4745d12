#pragma once

// BACnet/IP frames as pure functions from bytes to records and back: the BVLC, NPDU and APDU
// layers and the few tags the controller link needs. No sockets here. Every decoder is
// bounds-checked and answers false on anything it cannot read whole.

#include "BacnetConstantes.h"

#include <FluxoBytes.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <vector>

namespace bacnet {

using Bytes = std::vector<std::uint8_t>;

struct BacnetAddress {
    std::uint16_t Rede = kRedeLocal;
    std::uint8_t Tamanho = 0;
    std::array<std::uint8_t, kMaxMac> Mac{};

    // A BACnet/IP MAC: the IPv4 address then the port, most significant bytes first.
    static BacnetAddress Ip(std::uint32_t ip, std::uint16_t porta, std::uint16_t rede = kRedeLocal);
    std::uint32_t IpMac() const { return fluxo::LerU32BE(Mac.data()); }
    std::uint16_t PortaMac() const { return fluxo::LerU16BE(Mac.data() + 4); }
    bool operator==(const BacnetAddress& o) const;
};

// ---- tags
void TagUnsigned(Bytes& v, std::uint8_t numero, bool contexto, std::uint32_t valor);
void TagAbertura(Bytes& v, std::uint8_t numero);
void TagFecho(Bytes& v, std::uint8_t numero);
void Octetos(Bytes& v, const std::uint8_t* dados, std::size_t n);

struct Tag {
    std::uint8_t Numero = 0;
    bool Contexto = false;
    bool Abertura = false;
    bool Fecho = false;
    std::uint32_t Tamanho = 0; // content length; 0 for opening and closing tags
};
bool LerTag(fluxo::LeitorBytes& l, Tag& t);
// An unsigned of 1 to 4 bytes under the given tag.
bool LerUnsigned(fluxo::LeitorBytes& l, std::uint8_t numero, bool contexto, std::uint32_t& valor);
bool LerAbertura(fluxo::LeitorBytes& l, std::uint8_t numero);
bool LerFecho(fluxo::LeitorBytes& l, std::uint8_t numero);
// An application octet string: a view of its content.
bool LerOctetos(fluxo::LeitorBytes& l, const std::uint8_t*& dados, std::size_t& n);

// ---- frames
Bytes Bvlc(std::uint8_t funcao, const Bytes& npdu);
// NPDU header for an APDU; with a destination, DNET/DLEN/DADR and hop count 255.
Bytes CabecalhoNpdu(bool esperaResposta, const BacnetAddress* destino, const BacnetAddress* origem = nullptr);
Bytes MensagemRede(std::uint8_t tipo, const Bytes& dados);
Bytes ApduConfirmado(std::uint8_t invoke, std::uint8_t servico, const Bytes& parametros);
Bytes ApduNaoConfirmado(std::uint8_t servico, const Bytes& parametros);

Bytes WhoIs(std::uint32_t instancia); // APDU
// Whole NPDUs of the network layer.
Bytes WhoIsRouter(std::uint16_t rede);
Bytes IAmRouter(const std::vector<std::uint16_t>& redes);
Bytes IAm(std::uint32_t instancia, std::uint16_t vendor); // APDU
Bytes ParametrosPrivados(std::uint16_t vendor, std::uint32_t servico, const std::uint8_t* dados,
                         std::size_t n);
Bytes TimeSync(const std::tm& quando); // APDU
Bytes ComplexAckPrivado(std::uint8_t invoke, std::uint16_t vendor, std::uint32_t servico, const Bytes& vm);
Bytes Erro(std::uint8_t invoke, std::uint8_t servico, std::uint32_t classe, std::uint32_t codigo);
Bytes Reject(std::uint8_t invoke, std::uint8_t motivo);
Bytes Abort(std::uint8_t invoke, std::uint8_t motivo);

// ---- decoding
struct Npdu {
    BacnetAddress Origem;      // SNET/SADR, or the datagram's (or forwarded) IPv4 address and port
    std::uint32_t IpEnvio = 0; // who sent it on BACnet/IP: the datagram's (or forwarded) address
    std::uint16_t PortaEnvio = 0;
    bool TemDestino = false;
    BacnetAddress Destino;
    bool Rede = false; // a network-layer message
    std::uint8_t TipoRede = 0;
    bool EsperaResposta = false;
    bool Difusao = false;                // BVLC Original-Broadcast-NPDU
    const std::uint8_t* Dados = nullptr; // the APDU, or the network message's data after its type
    std::size_t TamanhoDados = 0;
};
// A whole datagram from ip:porta; false when it is not a well-formed BACnet/IP datagram.
bool LerDatagrama(const std::uint8_t* d, std::size_t n, std::uint32_t ip, std::uint16_t porta, Npdu& npdu);

// A reply APDU (Simple-ACK, Complex-ACK, Error, Reject, Abort) whose header is whole and whose
// parameters are a sequence of tags that each fit in the buffer.
bool RespostaBemFormada(const std::uint8_t* apdu, std::size_t n);

// The network numbers of an I-Am-Router-To-Network's data; false on an odd length.
bool LerRedes(const std::uint8_t* d, std::size_t n, std::vector<std::uint16_t>& redes);
// An I-Am APDU of a device object: its instance.
bool LerIAm(const std::uint8_t* apdu, std::size_t n, std::uint32_t& instancia);
// A Who-Is APDU: its range, or the whole range when it has none.
bool LerWhoIs(const std::uint8_t* apdu, std::size_t n, std::uint32_t& menor, std::uint32_t& maior);
// A private transfer's parameters (vendor, service, octet string in tag 2) from p: the string's
// content.
bool LerPrivado(const std::uint8_t* p, std::size_t n, std::uint16_t vendor, std::uint32_t servico,
                const std::uint8_t*& dados, std::size_t& tamanho);
// An Error APDU's error class and code (inside context tag 0 for a private transfer's error).
bool LerErro(const std::uint8_t* apdu, std::size_t n, std::uint32_t& classe, std::uint32_t& codigo);
// A TimeSynchronization's date and time parameters.
bool LerTimeSync(const std::uint8_t* p, std::size_t n, std::tm& quando);

} // namespace bacnet
