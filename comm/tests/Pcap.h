#pragma once

// Writes UDP datagrams as a capture file (raw IPv4 link type) that packet decoders read.

#include <cstdint>
#include <string>
#include <vector>

struct DatagramaPcap {
    std::uint32_t OrigemIp;
    std::uint16_t OrigemPorta;
    std::uint32_t DestinoIp;
    std::uint16_t DestinoPorta;
    std::vector<std::uint8_t> Dados;
};

bool EscreverPcap(const std::string& caminho, const std::vector<DatagramaPcap>& datagramas);
