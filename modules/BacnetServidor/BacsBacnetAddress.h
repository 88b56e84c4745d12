#pragma once

// A BACnet address as a notification class destination keeps it: network number and MAC bytes,
// with its storage text (network and length in lower-case hex, MAC bytes in upper case) and the
// text the editors show.

#include <array>
#include <cstdint>

#include <QString>

namespace bacs {

// "%d.%d.%d.%d" of an IPv4 address, highest byte first.
QString FormatarIP(std::uint32_t ip);

class BacsBacnetAddress {
public:
    // The most MAC bytes an address holds: a longer stored length is refused by LerTexto.
    static constexpr int kMacMaximo = 7;

    std::uint16_t networkNumber = 65535;
    std::uint8_t macLength = 0;
    std::array<std::uint8_t, kMacMaximo> macAddress{};

    void SetLocalBroadcast();
    void SetGlobalBroadcast();
    // The first six MAC bytes as a BACnet/IP address.
    void GetIPPorta(std::uint32_t& ip, std::uint16_t& porta) const;

    QString GetTextoExibicao() const;
    QString GetTexto() const;
    // False, leaving the record partly read, on a text too short, digits that are not hex or a MAC
    // length beyond kMacMaximo.
    bool LerTexto(const QString& texto);
};

} // namespace bacs
