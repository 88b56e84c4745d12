/*
 * Builds the whole capture in memory and writes it out at the end. The global header comes first,
 * then for each datagram a record header, a 20-byte IPv4 header, an 8-byte UDP header and the
 * payload. Capture headers are little-endian, while packet headers are in network byte order.
 */
#include "Pcap.h"

#include <FluxoBytes.h>

#include <fstream>

namespace {

void U32LE(std::vector<std::uint8_t>& v, std::uint32_t x) {
    fluxo::EscreverU32LE(v, x);
}

// Ones' complement sum of 16-bit words, with carries folded back in: a sum of 0x2ABCD folds to
// 0xABCF and returns 0x5430. An odd last byte is not counted.
std::uint16_t SomaIp(const std::uint8_t* p, std::size_t n) {
    std::uint32_t soma = 0;
    for (std::size_t i = 0; i + 1 < n; i += 2)
        soma += fluxo::LerU16BE(p + i);
    while (soma >> 16)
        soma = (soma & 0xFFFF) + (soma >> 16);
    return static_cast<std::uint16_t>(~soma);
}

} // namespace

bool EscreverPcap(const std::string& caminho, const std::vector<DatagramaPcap>& datagramas) {
    std::vector<std::uint8_t> f;
    U32LE(f, 0xA1B2C3D4);
    fluxo::EscreverU16LE(f, 2);
    fluxo::EscreverU16LE(f, 4);
    U32LE(f, 0);
    U32LE(f, 0);
    U32LE(f, 65535);
    U32LE(f, 101); // raw IP
    std::uint32_t segundo = 1700000000;
    for (const DatagramaPcap& d : datagramas) {
        std::vector<std::uint8_t> ip{0x45, 0};
        // The payload must not exceed 65507 bytes, or this 16-bit length wraps.
        const auto total = static_cast<std::uint16_t>(20 + 8 + d.Dados.size());
        fluxo::EscreverU16BE(ip, total);
        fluxo::EscreverU16BE(ip, 0);
        fluxo::EscreverU16BE(ip, 0x4000); // don't fragment
        ip.push_back(64);
        ip.push_back(17); // UDP
        fluxo::EscreverU16BE(ip, 0);
        fluxo::EscreverU32BE(ip, d.OrigemIp);
        fluxo::EscreverU32BE(ip, d.DestinoIp);
        // Summed while the checksum field still holds zero, then patched in at offset 10.
        fluxo::GravarU16BE(ip.data() + 10, SomaIp(ip.data(), 20));
        fluxo::EscreverU16BE(ip, d.OrigemPorta);
        fluxo::EscreverU16BE(ip, d.DestinoPorta);
        fluxo::EscreverU16BE(ip, static_cast<std::uint16_t>(8 + d.Dados.size()));
        fluxo::EscreverU16BE(ip, 0); // no UDP checksum
        ip.insert(ip.end(), d.Dados.begin(), d.Dados.end());
        U32LE(f, segundo++);
        U32LE(f, 0);
        U32LE(f, static_cast<std::uint32_t>(ip.size()));
        U32LE(f, static_cast<std::uint32_t>(ip.size()));
        f.insert(f.end(), ip.begin(), ip.end());
    }
    std::ofstream s(caminho, std::ios::binary | std::ios::trunc);
    s.write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    return static_cast<bool>(s);
}
