/*
 * Builds and parses BACnet/IP frames as byte vectors, without sockets or shared state. Frames are
 * built from the inside out: tag writers append parameters, an APDU builder puts a type and
 * service in front, a network header goes before that, and Bvlc wraps the result with the total
 * length. LerDatagrama undoes the two outer layers and leaves a pointer to the APDU, which the
 * other decoders then read. The tag readers put the reader back where it was when a tag does not
 * match, so a caller can stop or try another tag from the same place.
 */
#include "BacnetQuadro.h"

#include <algorithm>
#include <initializer_list>

namespace bacnet {

using fluxo::LeitorBytes;

// Port 47808 becomes BA C0 in bytes 4 and 5. The unused rest of Mac stays zero.
BacnetAddress BacnetAddress::Ip(std::uint32_t ip, std::uint16_t porta, std::uint16_t rede) {
    BacnetAddress a;
    a.Rede = rede;
    a.Tamanho = 6;
    fluxo::GravarU32BE(a.Mac.data(), ip);
    fluxo::GravarU16BE(a.Mac.data() + 4, porta);
    return a;
}

// Only the first Tamanho bytes count, so leftovers past the length cannot make equal addresses
// differ. Lengths are compared first because that count also bounds the read of the other array.
bool BacnetAddress::operator==(const BacnetAddress& o) const {
    return Rede == o.Rede && Tamanho == o.Tamanho &&
           std::equal(Mac.begin(), Mac.begin() + Tamanho, o.Mac.begin());
}

// ---- tags

namespace {

// The initial octet is number in the high nibble, class in bit 3, and length or type in the low
// three bits: context tag 1 with one byte of content gives 0x19. Numbers from 15 up put 15 in the
// nibble and the real number in a second byte.
void CabecalhoTag(Bytes& v, std::uint8_t numero, bool contexto, std::uint8_t lvt) {
    const std::uint8_t classe = contexto ? 0x08 : 0x00;
    if (numero < 15) {
        v.push_back(static_cast<std::uint8_t>(numero << 4 | classe | lvt));
    } else {
        v.push_back(static_cast<std::uint8_t>(0xF0 | classe | lvt));
        v.push_back(numero);
    }
}

// Lengths up to 4 fit in the tag byte. The value 5 there means that the length follows: one byte
// below 254, or a marker 254 or 255 before two or four bytes. An octet string of 100 bytes starts
// 65 64, and one of 300 starts 65 FE 01 2C.
void CabecalhoComTamanho(Bytes& v, std::uint8_t numero, bool contexto, std::size_t n) {
    if (n <= 4) {
        CabecalhoTag(v, numero, contexto, static_cast<std::uint8_t>(n));
        return;
    }
    CabecalhoTag(v, numero, contexto, 5);
    if (n < 254) {
        v.push_back(static_cast<std::uint8_t>(n));
    } else if (n <= 0xFFFF) {
        v.push_back(254);
        fluxo::EscreverU16BE(v, static_cast<std::uint16_t>(n));
    } else {
        v.push_back(255);
        fluxo::EscreverU32BE(v, static_cast<std::uint32_t>(n));
    }
}

} // namespace

// Uses the fewest bytes that hold the value, most significant first. 480 under application tag 2
// becomes 22 01 E0, and zero still takes one byte.
void TagUnsigned(Bytes& v, std::uint8_t numero, bool contexto, std::uint32_t valor) {
    const std::uint8_t n = valor <= 0xFF ? 1 : valor <= 0xFFFF ? 2 : valor <= 0xFFFFFF ? 3 : 4;
    CabecalhoTag(v, numero, contexto, n);
    for (int i = n - 1; i >= 0; --i)
        v.push_back(static_cast<std::uint8_t>(valor >> (8 * i)));
}

// Type 6 opens and 7 closes a constructed value, and both are context tags without content of
// their own: number 2 gives 2E and 2F.
void TagAbertura(Bytes& v, std::uint8_t numero) {
    CabecalhoTag(v, numero, true, 6);
}

void TagFecho(Bytes& v, std::uint8_t numero) {
    CabecalhoTag(v, numero, true, 7);
}

void Octetos(Bytes& v, const std::uint8_t* dados, std::size_t n) {
    CabecalhoComTamanho(v, kTagOctetos, false, n);
    // With n at zero only the header 60 is written and dados is not touched.
    if (n > 0)
        v.insert(v.end(), dados, dados + n);
}

// On success the reader stands at the first content byte; on failure it is back at the tag's first
// byte, though t may already be partly overwritten.
bool LerTag(LeitorBytes& l, Tag& t) {
    const std::size_t inicio = l.Posicao();
    std::uint8_t b;
    if (!l.U8(b))
        return false;
    t = Tag{};
    t.Numero = static_cast<std::uint8_t>(b >> 4);
    t.Contexto = (b & 0x08) != 0;
    // Number 15 announces that the real number is in the next byte, which must be read before any
    // extended length.
    if (t.Numero == 15 && !l.U8(t.Numero))
        return l.Posicionar(inicio) && false;
    const std::uint8_t lvt = b & 0x07;
    // Types 6 and 7 must be caught before the length is decoded, since they would otherwise be
    // taken for extended lengths.
    if (t.Contexto && lvt == 6) {
        t.Abertura = true;
        return true;
    }
    if (t.Contexto && lvt == 7) {
        t.Fecho = true;
        return true;
    }
    if (lvt < 5) {
        t.Tamanho = lvt;
    } else {
        std::uint8_t x = 0;
        std::uint16_t x16 = 0;
        bool ok = l.U8(x);
        if (ok && x < 254) {
            t.Tamanho = x;
        } else if (ok && x == 254) {
            ok = l.U16BE(x16);
            if (ok)
                t.Tamanho = x16;
        } else if (ok) {
            // Only the marker 255 gets here, and four length bytes follow it.
            ok = l.U32BE(t.Tamanho);
        }
        if (!ok)
            return l.Posicionar(inicio) && false;
    }
    // The content must be there too, so callers may take it without a second check.
    if (t.Tamanho > l.Restante())
        return l.Posicionar(inicio) && false;
    return true;
}

// valor is left alone unless the tag matches and has 1 to 4 content bytes. Leading zeros are
// accepted, so 00 05 in two bytes also reads as 5.
bool LerUnsigned(LeitorBytes& l, std::uint8_t numero, bool contexto, std::uint32_t& valor) {
    const std::size_t inicio = l.Posicao();
    Tag t;
    if (!LerTag(l, t) || t.Numero != numero || t.Contexto != contexto || t.Abertura || t.Fecho ||
        t.Tamanho < 1 || t.Tamanho > 4)
        return l.Posicionar(inicio) && false;
    valor = 0;
    for (std::uint32_t i = 0; i < t.Tamanho; ++i) {
        std::uint8_t b = 0;
        if (!l.U8(b))
            return l.Posicionar(inicio) && false;
        valor = valor << 8 | b;
    }
    return true;
}

bool LerAbertura(LeitorBytes& l, std::uint8_t numero) {
    const std::size_t inicio = l.Posicao();
    Tag t;
    if (LerTag(l, t) && t.Abertura && t.Numero == numero)
        return true;
    l.Posicionar(inicio);
    return false;
}

bool LerFecho(LeitorBytes& l, std::uint8_t numero) {
    const std::size_t inicio = l.Posicao();
    Tag t;
    if (LerTag(l, t) && t.Fecho && t.Numero == numero)
        return true;
    l.Posicionar(inicio);
    return false;
}

// The tag is checked before its length is used to take the block. n is set only on success, and
// dados points into the reader's buffer, so it must not outlive it.
bool LerOctetos(LeitorBytes& l, const std::uint8_t*& dados, std::size_t& n) {
    const std::size_t inicio = l.Posicao();
    Tag t;
    if (!LerTag(l, t) || t.Contexto || t.Numero != kTagOctetos || !l.Bloco(t.Tamanho, dados))
        return l.Posicionar(inicio) && false;
    n = t.Tamanho;
    return true;
}

// ---- frames

namespace {

// A fixed header and what follows it, in one allocation of the final size (growing a vector of
// its first few bytes makes the optimiser see a copy past them).
Bytes Juntar(std::initializer_list<std::uint8_t> cabecalho, const Bytes& resto) {
    Bytes v;
    v.reserve(cabecalho.size() + resto.size());
    v.insert(v.end(), cabecalho);
    v.insert(v.end(), resto.begin(), resto.end());
    return v;
}

} // namespace

// The length field counts the four bytes of this header too: a 20-byte NPDU gives 00 18.
// LerDatagrama compares that field with the size received.
Bytes Bvlc(std::uint8_t funcao, const Bytes& npdu) {
    const auto tamanho = static_cast<std::uint16_t>(npdu.size() + 4);
    return Juntar(
        {kBvlcTipo, funcao, static_cast<std::uint8_t>(tamanho >> 8), static_cast<std::uint8_t>(tamanho)},
        npdu);
}

namespace {
// The length written is the clamped one, so it agrees with the bytes that follow and the copy
// stays inside the array. A length of zero writes no address bytes, which in BACnet means a
// broadcast on that network.
void Endereco(Bytes& v, const BacnetAddress& a) {
    fluxo::EscreverU16BE(v, a.Rede);
    const std::uint8_t n = std::min<std::uint8_t>(a.Tamanho, kMaxMac);
    v.push_back(n);
    v.insert(v.end(), a.Mac.begin(), a.Mac.begin() + n);
}
} // namespace

Bytes CabecalhoNpdu(bool esperaResposta, const BacnetAddress* destino, const BacnetAddress* origem) {
    std::uint8_t controle = esperaResposta ? kNpduEsperaResposta : 0;
    if (destino != nullptr)
        controle |= kNpduDestino;
    if (origem != nullptr)
        controle |= kNpduOrigem;
    Bytes v{kNpduVersao, controle};
    if (destino != nullptr)
        Endereco(v, *destino);
    if (origem != nullptr)
        Endereco(v, *origem);
    // The hop count exists only with a destination and comes after both addresses, so it cannot be
    // written together with the destination.
    if (destino != nullptr)
        v.push_back(255);
    return v;
}

Bytes MensagemRede(std::uint8_t tipo, const Bytes& dados) {
    return Juntar({kNpduVersao, kNpduRede, tipo}, dados);
}

Bytes ApduConfirmado(std::uint8_t invoke, std::uint8_t servico, const Bytes& parametros) {
    return Juntar({static_cast<std::uint8_t>(kApduConfirmado << 4), kMaxApduAceito, invoke, servico},
                  parametros);
}

Bytes ApduNaoConfirmado(std::uint8_t servico, const Bytes& parametros) {
    return Juntar({static_cast<std::uint8_t>(kApduNaoConfirmado << 4), servico}, parametros);
}

// The same instance is both the low and the high limit, so only that one device is asked to
// answer.
Bytes WhoIs(std::uint32_t instancia) {
    Bytes p;
    TagUnsigned(p, 0, true, instancia);
    TagUnsigned(p, 1, true, instancia);
    return ApduNaoConfirmado(kServicoWhoIs, p);
}

Bytes WhoIsRouter(std::uint16_t rede) {
    Bytes d;
    fluxo::EscreverU16BE(d, rede);
    return MensagemRede(kWhoIsRouter, d);
}

Bytes IAmRouter(const std::vector<std::uint16_t>& redes) {
    Bytes d;
    for (std::uint16_t r : redes)
        fluxo::EscreverU16BE(d, r);
    return MensagemRede(kIAmRouter, d);
}

Bytes IAm(std::uint32_t instancia, std::uint16_t vendor) {
    Bytes p{static_cast<std::uint8_t>(kTagObjeto << 4 | 4)};
    // An object identifier holds the type in the top 10 bits and the instance in the low 22.
    // Device 1234 becomes 02 00 04 D2; the mask keeps a larger instance from spilling into the
    // type.
    fluxo::EscreverU32BE(p, std::uint32_t{kObjetoDevice} << 22 | (instancia & kInstanciaNenhuma));
    TagUnsigned(p, kTagUnsigned, false, kMaxApduResposta); // max APDU accepted
    p.push_back(static_cast<std::uint8_t>(kTagEnumerado << 4 | 1));
    p.push_back(3); // no segmentation
    TagUnsigned(p, kTagUnsigned, false, vendor);
    return ApduNaoConfirmado(kServicoIAm, p);
}

Bytes ParametrosPrivados(std::uint16_t vendor, std::uint32_t servico, const std::uint8_t* dados,
                         std::size_t n) {
    Bytes p;
    // 16 is the most that the wrapping can add: 3 bytes for the vendor, 5 for the service, 1 each
    // for the opening and closing tags, and 6 for the longest octet string header.
    p.reserve(n + 16);
    TagUnsigned(p, 0, true, vendor);
    TagUnsigned(p, 1, true, servico);
    TagAbertura(p, 2);
    Octetos(p, dados, n);
    TagFecho(p, 2);
    return p;
}

Bytes TimeSync(const std::tm& quando) {
    // std::tm counts Sunday as 0, while BACnet counts it as 7.
    const int semana = quando.tm_wday == 0 ? 7 : quando.tm_wday; // Monday 1 .. Sunday 7
    Bytes p{static_cast<std::uint8_t>(kTagData << 4 | 4),
            static_cast<std::uint8_t>(quando.tm_year),
            static_cast<std::uint8_t>(quando.tm_mon + 1),
            static_cast<std::uint8_t>(quando.tm_mday),
            static_cast<std::uint8_t>(semana),
            static_cast<std::uint8_t>(kTagHora << 4 | 4),
            static_cast<std::uint8_t>(quando.tm_hour),
            static_cast<std::uint8_t>(quando.tm_min),
            static_cast<std::uint8_t>(quando.tm_sec),
            0};
    return ApduNaoConfirmado(kServicoTimeSync, p);
}

// The low nibble of the first byte is zero, which marks the reply as unsegmented. The parameters
// therefore start at the fourth byte, and that is where LerPrivado must be pointed.
Bytes ComplexAckPrivado(std::uint8_t invoke, std::uint16_t vendor, std::uint32_t servico, const Bytes& vm) {
    Bytes v{static_cast<std::uint8_t>(kApduComplexAck << 4), invoke, kServicoPrivado};
    const Bytes p = ParametrosPrivados(vendor, servico, vm.data(), vm.size());
    v.insert(v.end(), p.begin(), p.end());
    return v;
}

Bytes Erro(std::uint8_t invoke, std::uint8_t servico, std::uint32_t classe, std::uint32_t codigo) {
    Bytes v{static_cast<std::uint8_t>(kApduErro << 4), invoke, servico};
    const bool privado = servico == kServicoPrivado;
    // A private transfer's error wraps the two values in context tag 0 and adds its own fields.
    if (privado)
        TagAbertura(v, 0);
    TagUnsigned(v, kTagEnumerado, false, classe);
    TagUnsigned(v, kTagEnumerado, false, codigo);
    if (privado) {
        TagFecho(v, 0);
        TagUnsigned(v, 1, true, kVendorId);
        TagUnsigned(v, 2, true, kServicoVM);
    }
    return v;
}

Bytes Reject(std::uint8_t invoke, std::uint8_t motivo) {
    return {static_cast<std::uint8_t>(kApduReject << 4), invoke, motivo};
}

Bytes Abort(std::uint8_t invoke, std::uint8_t motivo) {
    return {static_cast<std::uint8_t>(kApduAbort << 4 | 1), invoke, motivo}; // sent by the server
}

// ---- decoding

namespace {
bool LerEndereco(LeitorBytes& l, BacnetAddress& a) {
    std::uint8_t n;
    const std::uint8_t* mac;
    if (!l.U16BE(a.Rede) || !l.U8(n) || !l.Bloco(n, mac))
        return false;
    // The block was read with its full length, so a MAC of 20 bytes is stored as 18 but the reader
    // still lands on the field after it.
    a.Tamanho = std::min<std::uint8_t>(n, kMaxMac);
    std::copy(mac, mac + a.Tamanho, a.Mac.begin());
    return true;
}
} // namespace

// On false npdu may be partly filled and must not be used. On true its Dados points into d, so the
// datagram must outlive the record.
bool LerDatagrama(const std::uint8_t* d, std::size_t n, std::uint32_t ip, std::uint16_t porta, Npdu& npdu) {
    npdu = Npdu{};
    LeitorBytes l(d, n);
    std::uint8_t tipo, funcao;
    std::uint16_t tamanho;
    if (d == nullptr || !l.U8(tipo) || tipo != kBvlcTipo || !l.U8(funcao) || !l.U16BE(tamanho) ||
        tamanho != n)
        return false;
    // A forwarded frame carries the original sender's address and port, which replace the ones the
    // datagram came from, so a reply goes to the device and not to the forwarder.
    if (funcao == kBvlcEncaminhado) {
        if (!l.U32BE(ip) || !l.U16BE(porta))
            return false;
    } else if (funcao != kBvlcUnicast && funcao != kBvlcBroadcast) {
        return false;
    }
    npdu.Difusao = funcao == kBvlcBroadcast;
    npdu.IpEnvio = ip;
    npdu.PortaEnvio = porta;
    std::uint8_t versao, controle;
    if (!l.U8(versao) || versao != kNpduVersao || !l.U8(controle))
        return false;
    npdu.Rede = (controle & kNpduRede) != 0;
    npdu.EsperaResposta = (controle & kNpduEsperaResposta) != 0;
    npdu.TemDestino = (controle & kNpduDestino) != 0;
    if (npdu.TemDestino && !LerEndereco(l, npdu.Destino))
        return false;
    if ((controle & kNpduOrigem) != 0) {
        if (!LerEndereco(l, npdu.Origem))
            return false;
    } else {
        // Without a source network the sender is on the local one, so its IP address and port
        // serve as its BACnet address.
        npdu.Origem = BacnetAddress::Ip(ip, porta);
    }
    std::uint8_t saltos;
    // The hop count is read only to step over it; left in place, it would be taken for the message
    // type or the first APDU byte.
    if (npdu.TemDestino && !l.U8(saltos))
        return false;
    if (npdu.Rede && !l.U8(npdu.TipoRede))
        return false;
    npdu.TamanhoDados = l.Restante();
    npdu.Dados = npdu.TamanhoDados > 0 ? d + l.Posicao() : nullptr;
    return true;
}

bool RespostaBemFormada(const std::uint8_t* apdu, std::size_t n) {
    if (apdu == nullptr || n < 3)
        return false; // type, invoke id, then service or reason
    switch (apdu[0] >> 4) {
    case kApduSimpleAck:
    case kApduReject:
    case kApduAbort:
        // These three types carry nothing after the service or reason, so a longer reply is
        // refused.
        return n == 3;
    case kApduErro:
    case kApduComplexAck: {
        // A segmented Complex-ACK carries its sequence number and window before the service.
        const std::size_t cabecalho = (apdu[0] >> 4) == kApduComplexAck && (apdu[0] & 0x08) != 0 ? 5 : 3;
        LeitorBytes l(apdu, n);
        if (!l.Posicionar(cabecalho))
            return false;
        // The tags are walked as a flat list. Opening and closing tags have length 0, so the next
        // turn reads what they enclose; whether they pair up is not checked.
        while (!l.Fim()) {
            Tag t;
            if (!LerTag(l, t) || !l.Pular(t.Tamanho))
                return false;
        }
        return true;
    }
    default:
        return false;
    }
}

// Empty data gives an empty list and true. On an odd length redes keeps its old content.
bool LerRedes(const std::uint8_t* d, std::size_t n, std::vector<std::uint16_t>& redes) {
    if (n % 2 != 0)
        return false;
    redes.clear();
    for (std::size_t i = 0; i < n; i += 2)
        redes.push_back(fluxo::LerU16BE(d + i));
    return true;
}

bool LerIAm(const std::uint8_t* apdu, std::size_t n, std::uint32_t& instancia) {
    LeitorBytes l(apdu, n);
    std::uint8_t tipo, servico, tag;
    std::uint32_t objeto;
    if (apdu == nullptr || !l.U8(tipo) || tipo >> 4 != kApduNaoConfirmado || !l.U8(servico) ||
        servico != kServicoIAm || !l.U8(tag) || tag != (kTagObjeto << 4 | 4) || !l.U32BE(objeto) ||
        objeto >> 22 != kObjetoDevice)
        return false;
    // The mask 0x3FFFFF removes the type bits. The remaining I-Am fields are neither read nor
    // checked.
    instancia = objeto & kInstanciaNenhuma;
    return true;
}

bool LerWhoIs(const std::uint8_t* apdu, std::size_t n, std::uint32_t& menor, std::uint32_t& maior) {
    LeitorBytes l(apdu, n);
    std::uint8_t tipo, servico;
    if (apdu == nullptr || !l.U8(tipo) || tipo >> 4 != kApduNaoConfirmado || !l.U8(servico) ||
        servico != kServicoWhoIs)
        return false;
    if (l.Fim()) {
        menor = 0;
        maior = kInstanciaNenhuma;
        return true;
    }
    // Both limits must be present with nothing after them. A false answer may still have changed
    // menor or maior.
    return LerUnsigned(l, 0, true, menor) && LerUnsigned(l, 1, true, maior) && l.Fim();
}

// Vendor and service act as a filter: a well-formed transfer for another vendor or service also
// gives false. Bytes after the closing tag are not looked at.
bool LerPrivado(const std::uint8_t* p, std::size_t n, std::uint16_t vendor, std::uint32_t servico,
                const std::uint8_t*& dados, std::size_t& tamanho) {
    if (p == nullptr)
        return false;
    LeitorBytes l(p, n);
    std::uint32_t v, s;
    return LerUnsigned(l, 0, true, v) && v == vendor && LerUnsigned(l, 1, true, s) && s == servico &&
           LerAbertura(l, 2) && LerOctetos(l, dados, tamanho) && LerFecho(l, 2);
}

bool LerErro(const std::uint8_t* apdu, std::size_t n, std::uint32_t& classe, std::uint32_t& codigo) {
    if (apdu == nullptr || n < 3 || apdu[0] >> 4 != kApduErro)
        return false;
    LeitorBytes l(apdu + 3, n - 3);
    const bool privado = apdu[2] == kServicoPrivado;
    if (privado && !LerAbertura(l, 0))
        return false;
    // For a private transfer, reading stops at the closing tag 0; the vendor and service that Erro
    // writes after it are ignored.
    return LerUnsigned(l, kTagEnumerado, false, classe) && LerUnsigned(l, kTagEnumerado, false, codigo) &&
           (!privado || LerFecho(l, 0));
}

bool LerTimeSync(const std::uint8_t* p, std::size_t n, std::tm& quando) {
    LeitorBytes l(p, n);
    std::uint8_t td, ano, mes, dia, semana, th, hora, minuto, segundo, centesimos;
    if (p == nullptr || !l.U8(td) || td != (kTagData << 4 | 4) || !l.U8(ano) || !l.U8(mes) || !l.U8(dia) ||
        !l.U8(semana) || !l.U8(th) || th != (kTagHora << 4 | 4) || !l.U8(hora) || !l.U8(minuto) ||
        !l.U8(segundo) || !l.U8(centesimos))
        return false;
    // Starts from zero so that fields the message lacks, such as tm_yday and tm_isdst, have a
    // defined value. The hundredths are read but dropped, as std::tm has no place for them.
    quando = std::tm{};
    quando.tm_year = ano;
    quando.tm_mon = mes - 1;
    quando.tm_mday = dia;
    // Turns BACnet's Sunday, 7, back into 0 and leaves 1 to 6 as they are.
    quando.tm_wday = semana % 7;
    quando.tm_hour = hora;
    quando.tm_min = minuto;
    quando.tm_sec = segundo;
    return true;
}

} // namespace bacnet
