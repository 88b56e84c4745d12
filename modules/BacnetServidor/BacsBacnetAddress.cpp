/*
 * Converts a BACnet address between its fields, a compact hex storage text and the text shown to
 * users. GetTexto and LerTexto are the two directions of the storage form: four digits of network,
 * two of MAC length, then two per MAC byte. The display text goes one way only and picks its form
 * from macLength, where zero means a broadcast and networkNumber tells which kind.
 */
#include "BacsBacnetAddress.h"

namespace bacs {

namespace {

bool Hex(const QString& texto, std::uint32_t& valor) {
    if (texto.isEmpty())
        return false;
    bool ok = false;
    const uint v = texto.toUInt(&ok, 16);
    // toUInt takes a "0x" prefix and blanks; a stored field has neither.
    for (QChar c : texto)
        if (!c.isDigit() && !(c.toLower() >= u'a' && c.toLower() <= u'f'))
            return false;
    valor = v;
    return ok;
}

} // namespace

QString FormatarIP(std::uint32_t ip) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ip >> 24)
        .arg((ip >> 16) & 0xFF)
        .arg((ip >> 8) & 0xFF)
        .arg(ip & 0xFF);
}

void BacsBacnetAddress::SetLocalBroadcast() {
    networkNumber = 0;
    macLength = 0;
}

void BacsBacnetAddress::SetGlobalBroadcast() {
    networkNumber = 65535;
    macLength = 0;
}

void BacsBacnetAddress::GetIPPorta(std::uint32_t& ip, std::uint16_t& porta) const {
    ip = (std::uint32_t{macAddress[0]} << 24) | (std::uint32_t{macAddress[1]} << 16) |
         (std::uint32_t{macAddress[2]} << 8) | macAddress[3];
    porta = static_cast<std::uint16_t>((macAddress[4] << 8) | macAddress[5]);
}

QString BacsBacnetAddress::GetTextoExibicao() const {
    if (macLength == 0) {
        if (networkNumber == 65535)
            return QStringLiteral("Global broadcast");
        if (networkNumber == 0)
            return QStringLiteral("Local broadcast");
        return QStringLiteral("Net %1 broadcast").arg(networkNumber);
    }
    const QString rede = QString::number(networkNumber) + u'/';
    if (macLength == 1)
        return rede + QString::number(macAddress[0]);
    if (macLength == 6) {
        std::uint32_t ip;
        std::uint16_t porta;
        GetIPPorta(ip, porta);
        return rede + FormatarIP(ip) + u':' + QString::number(porta);
    }
    QString t = rede;
    // macLength is a public field and may exceed the array, hence the second bound.
    for (int i = 0; i < macLength && i < kMacMaximo; ++i)
        t += QStringLiteral("%1").arg(macAddress[i], 2, 16, QLatin1Char('0')).toUpper();
    return t;
}

QString BacsBacnetAddress::GetTexto() const {
    QString t = QStringLiteral("%1%2")
                    .arg(networkNumber, 4, 16, QLatin1Char('0'))
                    .arg(macLength, 2, 16, QLatin1Char('0'));
    for (int i = 0; i < macLength && i < kMacMaximo; ++i)
        t += QStringLiteral("%1").arg(macAddress[i], 2, 16, QLatin1Char('0')).toUpper();
    return t;
}

bool BacsBacnetAddress::LerTexto(const QString& texto) {
    if (texto.size() < 6)
        return false;
    std::uint32_t rede, tamanho;
    if (!Hex(texto.left(4), rede))
        return false;
    // The network is stored before the length is checked, so a refused length still changes it.
    networkNumber = static_cast<std::uint16_t>(rede);
    if (!Hex(texto.mid(4, 2), tamanho) || tamanho > kMacMaximo)
        return false;
    macLength = static_cast<std::uint8_t>(tamanho);
    for (int i = 0; i < macLength; ++i) {
        std::uint32_t byte;
        const QString par = texto.mid(6 + 2 * i, 2);
        // A missing or unreadable pair ends the reading but not with failure: macLength keeps the
        // stated length and the remaining bytes their earlier values.
        if (par.size() != 2 || !Hex(par, byte))
            break;
        macAddress[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(byte);
    }
    return true;
}

} // namespace bacs
