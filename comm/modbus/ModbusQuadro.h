#pragma once

// Modbus frames as pure functions: frame bodies (unit, function, data), the UDP, TCP and RTU
// envelopes around them, the CRC, and the checks a reply must pass before anything of it is used.

#include "ModbusConstantes.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace modbus {

using Bytes = std::vector<std::uint8_t>;

// CRC-16/MODBUS: initial 0xFFFF, reflected polynomial 0xA001. Over a frame that ends in its own
// CRC (low byte first) it computes to 0.
std::uint16_t Crc16(const std::uint8_t* p, std::size_t n);
void AnexarCrc(Bytes& quadro);
bool CrcValido(const std::uint8_t* p, std::size_t n);

// ---- request bodies
Bytes CorpoVM(std::uint8_t unidade, const std::uint8_t* requisicao, std::size_t tamanho);
Bytes CorpoLerRegistros(std::uint8_t unidade, std::uint8_t funcao, std::uint16_t primeiro,
                        std::uint16_t quantidade);
Bytes CorpoEscreverRegistro(std::uint8_t unidade, std::uint16_t registro, std::uint16_t valor);
Bytes CorpoEscreverRegistros(std::uint8_t unidade, std::uint16_t primeiro, const std::uint16_t* valores,
                             std::size_t quantidade);
Bytes CorpoIdentificacao(std::uint8_t unidade);
// Functions 100 and 101; the date goes only with segundo == 0, else five zero bytes.
Bytes CorpoBloco(std::uint8_t unidade, std::uint8_t funcao, std::uint16_t primeiro, std::uint16_t segundo,
                 const std::tm& quando);

// The seven clock registers for a local date and time.
void RegistrosRelogio(const std::tm& agora, std::uint16_t valores[kRegistrosRelogio]);

// ---- envelopes
Bytes QuadroUdp(std::uint16_t transacao, const Bytes& corpo); // header, body, CRC
Bytes QuadroTcp(std::uint16_t transacao, const Bytes& corpo); // MBAP header, body
Bytes QuadroRtu(const Bytes& corpo);                          // body, CRC

// ---- replies
enum class Veredito {
    Aceito,    // the reply to this request, well formed
    Alheio,    // not a reply to this request: ignore it and keep listening
    Corrompido // meant for this request but damaged: this attempt is lost
};

// A reply body (unit, function, data; no CRC) against the request's function: another function
// is Alheio; a body whose own length fields disagree with what arrived is Corrompido.
Veredito ConferirCorpo(const std::uint8_t* corpo, std::size_t n, std::uint8_t funcao);

// A Modbus UDP datagram: another transaction is Alheio. The header's protocol and length
// fields, the unit byte and the CRC are not read; the body (all after the header but its last
// two bytes, the CRC's place) is checked as ConferirCorpo does. On Aceito, corpo receives it.
Veredito ConferirUdp(const std::uint8_t* d, std::size_t n, std::uint16_t transacao, std::uint8_t funcao,
                     Bytes& corpo);

// An RTU frame (body and CRC): a bad CRC is Corrompido; another slave or function is Alheio.
Veredito ConferirRtu(const std::uint8_t* q, std::size_t n, std::uint8_t escravo, std::uint8_t funcao,
                     Bytes& corpo);

inline bool EhExcecao(const Bytes& corpo) {
    return corpo.size() >= 2 && (corpo[1] & kBitExcecao) != 0;
}

// Function 106 reply: the VM response bytes (checked by ConferirCorpo).
Bytes RespostaVM(const Bytes& corpo);

// "%d.%d.%d.%d", most significant byte first.
std::string TextoIPv4(std::uint32_t endereco);

} // namespace modbus
