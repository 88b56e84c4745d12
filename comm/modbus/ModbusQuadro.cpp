/*
 * Builds Modbus request bodies, wraps them for UDP, TCP or RTU, and judges replies. A request goes
 * from a Corpo function through a Quadro function; a UDP or RTU reply goes through ConferirUdp or
 * ConferirRtu, which strip the envelope and leave the function's own fields to ConferirCorpo. The
 * caller's corpo is filled only on Aceito. No state is kept, and the builders do not check ranges,
 * so callers must keep counts within the limits.
 */
#include "ModbusQuadro.h"

#include <Crc16.h>
#include <FluxoBytes.h>

#include <array>
#include <cstdio>

namespace modbus {

std::uint16_t Crc16(const std::uint8_t* p, std::size_t n) {
    return crc16::Modbus(p, n);
}

void AnexarCrc(Bytes& quadro) {
    fluxo::EscreverU16LE(quadro, Crc16(quadro.data(), quadro.size()));
}

bool CrcValido(const std::uint8_t* p, std::size_t n) {
    return n >= 2 && Crc16(p, n) == 0;
}

Bytes CorpoVM(std::uint8_t unidade, const std::uint8_t* requisicao, std::size_t tamanho) {
    Bytes c;
    c.reserve(3 + tamanho);
    c.push_back(unidade);
    c.push_back(kFuncVM);
    // The length field is one byte, so tamanho must stay within 255; KyInterfaceModbus caps it at
    // kMaxRequisicaoVM before calling.
    c.push_back(static_cast<std::uint8_t>(tamanho));
    c.insert(c.end(), requisicao, requisicao + tamanho);
    return c;
}

Bytes CorpoLerRegistros(std::uint8_t unidade, std::uint8_t funcao, std::uint16_t primeiro,
                        std::uint16_t quantidade) {
    Bytes c{unidade, funcao};
    fluxo::EscreverU16BE(c, primeiro);
    fluxo::EscreverU16BE(c, quantidade);
    return c;
}

Bytes CorpoEscreverRegistro(std::uint8_t unidade, std::uint16_t registro, std::uint16_t valor) {
    Bytes c{unidade, kFuncEscreverRegistro};
    fluxo::EscreverU16BE(c, registro);
    fluxo::EscreverU16BE(c, valor);
    return c;
}

Bytes CorpoEscreverRegistros(std::uint8_t unidade, std::uint16_t primeiro, const std::uint16_t* valores,
                             std::size_t quantidade) {
    Bytes c{unidade, kFuncEscreverRegistros};
    fluxo::EscreverU16BE(c, primeiro);
    fluxo::EscreverU16BE(c, static_cast<std::uint16_t>(quantidade));
    // Byte count of the data: the 7 clock registers give 14 and a body of 21 bytes. The limit of
    // 123 registers gives 246, which still fits; 128 would wrap to 0.
    fluxo::EscreverU8(c, static_cast<std::uint8_t>(2 * quantidade));
    for (std::size_t i = 0; i < quantidade; ++i)
        fluxo::EscreverU16BE(c, valores[i]);
    return c;
}

Bytes CorpoIdentificacao(std::uint8_t unidade) {
    return Bytes{unidade, kFuncIdentificacao, 14, 1, 0};
}

Bytes CorpoBloco(std::uint8_t unidade, std::uint8_t funcao, std::uint16_t primeiro, std::uint16_t segundo,
                 const std::tm& quando) {
    Bytes c{unidade, funcao};
    fluxo::EscreverU16BE(c, primeiro);
    fluxo::EscreverU16BE(c, segundo);
    // For 2024 tm_year is 124, and 124 + 1948 = 2072 = 0x818, whose low byte is 24.
    if (segundo == 0) {
        // tm_year counts from 1900, so +48 is the year's low byte minus 2000 for 2000..2255.
        c.insert(c.end(),
                 {static_cast<std::uint8_t>(quando.tm_mday), static_cast<std::uint8_t>(quando.tm_mon + 1),
                  static_cast<std::uint8_t>(quando.tm_year + 1900 + 48),
                  static_cast<std::uint8_t>(quando.tm_hour), static_cast<std::uint8_t>(quando.tm_min)});
    } else {
        // Zeros hold the date's place, so the bytes that follow keep their offsets and the body
        // stays 12 bytes for function 100 and 13 for 101.
        c.insert(c.end(), 5, 0);
    }
    c.push_back(1);
    if (funcao == kFuncBloco101) c.push_back(0);
    return c;
}

void RegistrosRelogio(const std::tm& agora, std::uint16_t valores[kRegistrosRelogio]) {
    valores[0] = static_cast<std::uint16_t>(agora.tm_mday);
    valores[1] = static_cast<std::uint16_t>(agora.tm_mon + 1);
    valores[2] = static_cast<std::uint16_t>(agora.tm_year + 1900);
    valores[3] = static_cast<std::uint16_t>(agora.tm_hour);
    valores[4] = static_cast<std::uint16_t>(agora.tm_min);
    valores[5] = static_cast<std::uint16_t>(agora.tm_sec);
    valores[6] = kGuardaRelogio;
}

Bytes QuadroUdp(std::uint16_t transacao, const Bytes& corpo) {
    Bytes q;
    q.reserve(kCabecalhoMbap + corpo.size() + 2);
    fluxo::EscreverU16BE(q, transacao);
    fluxo::EscreverU16BE(q, 0);
    // The length field counts the body plus the two CRC bytes: a 21-byte body gives 23 and a
    // datagram of 29. The CRC below covers the body alone, not the header, and goes low byte
    // first.
    fluxo::EscreverU16BE(q, static_cast<std::uint16_t>(corpo.size() + 2));
    q.insert(q.end(), corpo.begin(), corpo.end());
    fluxo::EscreverU16LE(q, Crc16(corpo.data(), corpo.size()));
    return q;
}

Bytes QuadroTcp(std::uint16_t transacao, const Bytes& corpo) {
    Bytes q;
    q.reserve(kCabecalhoMbap + corpo.size());
    fluxo::EscreverU16BE(q, transacao);
    fluxo::EscreverU16BE(q, 0);
    fluxo::EscreverU16BE(q, static_cast<std::uint16_t>(corpo.size()));
    q.insert(q.end(), corpo.begin(), corpo.end());
    return q;
}

Bytes QuadroRtu(const Bytes& corpo) {
    Bytes q = corpo;
    AnexarCrc(q);
    return q;
}

Veredito ConferirCorpo(const std::uint8_t* c, std::size_t n, std::uint8_t funcao) {
    if (n < 2) return Veredito::Corrompido;
    // Masks the exception bit, so a refusal of function 106 (0x6A), which arrives as 0xEA, still
    // counts as an answer to it.
    if ((c[1] & 0x7F) != funcao) return Veredito::Alheio;
    if (c[1] & kBitExcecao) return n == 3 ? Veredito::Aceito : Veredito::Corrompido;
    bool ok;
    switch (funcao) {
    case kFuncVM:
    case kFuncLerHolding:
    case kFuncLerInput:
        // Unit, function and count byte, then that many bytes: c[2] = 2 needs n = 5. The n >= 3
        // test comes first so that c[2] is never read past the end.
        ok = n >= 3 && n == 3u + c[2];
        break;
    case kFuncEscreverRegistro:
    case kFuncEscreverRegistros:
        ok = n == 6;
        break;
    case kFuncIdentificacao:
        ok = n >= 8;
        break;
    case kFuncBloco100:
        ok = n >= 6 && n == 6u + c[4];
        break;
    case kFuncBloco101:
        ok = n >= 7 && n == 7u + c[4];
        break;
    default:
        ok = true;
    }
    return ok ? Veredito::Aceito : Veredito::Corrompido;
}

Veredito ConferirUdp(const std::uint8_t* d, std::size_t n, std::uint16_t transacao, std::uint8_t funcao,
                     Bytes& corpo) {
    if (n < kCabecalhoMbap || fluxo::LerU16BE(d) != transacao) return Veredito::Alheio;
    // Controllers in the field fill the protocol, length and unit fields and the CRC loosely: the
    // identifier alone says the reply is ours, and only the function's own fields are checked.
    if (n < kCabecalhoMbap + 2) return Veredito::Corrompido;
    const std::size_t tam = n - kCabecalhoMbap - 2;
    const Veredito v = ConferirCorpo(d + kCabecalhoMbap, tam, funcao);
    if (v == Veredito::Aceito) corpo.assign(d + kCabecalhoMbap, d + kCabecalhoMbap + tam);
    return v;
}

Veredito ConferirRtu(const std::uint8_t* q, std::size_t n, std::uint8_t escravo, std::uint8_t funcao,
                     Bytes& corpo) {
    if (!CrcValido(q, n)) return Veredito::Corrompido;
    // The CRC was checked first, because in a damaged frame the slave byte proves nothing. Four
    // bytes are the least that hold unit, function and CRC.
    if (n < 4 || q[0] != escravo) return Veredito::Alheio;
    const Veredito v = ConferirCorpo(q, n - 2, funcao);
    if (v == Veredito::Aceito) corpo.assign(q, q + n - 2);
    return v;
}

Bytes RespostaVM(const Bytes& corpo) {
    // Needs an accepted, non-exception body: in an exception c[2] is the error code, not a count,
    // and the copy could run past the end. {1, 106, 2, 1, 0} gives {1, 0}.
    return Bytes(corpo.begin() + 3, corpo.begin() + 3 + corpo[2]);
}

std::string TextoIPv4(std::uint32_t endereco) {
    char texto[16];
    std::snprintf(texto, sizeof texto, "%u.%u.%u.%u", (endereco >> 24) & 0xFFu, (endereco >> 16) & 0xFFu,
                  (endereco >> 8) & 0xFFu, endereco & 0xFFu);
    return texto;
}

} // namespace modbus
