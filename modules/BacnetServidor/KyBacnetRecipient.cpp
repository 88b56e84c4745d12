/*
 * Holds a recipient as either a device instance or an address, with `kind` telling which one
 * counts. The first letter of the stored text selects the form, and GetTexto writes the letter
 * that LerTexto expects.
 */
#include "KyBacnetRecipient.h"

#include "NumerosModulo.h"

namespace bacs {

QString KyBacnetRecipient::GetTextoExibicao() const {
    return kind == kDispositivo ? QString::number(deviceInstance) : address.GetTextoExibicao();
}

QString KyBacnetRecipient::GetTexto() const {
    return kind == kDispositivo ? QStringLiteral("D") + QString::number(deviceInstance)
                                : QStringLiteral("A") + address.GetTexto();
}

bool KyBacnetRecipient::LerTexto(const QString& texto) {
    if (texto.isEmpty())
        return false;
    const QString resto = texto.mid(1);
    // `kind` is set before the rest is read, so a false answer can still have changed it.
    if (texto[0] == u'A') {
        kind = kEndereco;
        return address.LerTexto(resto);
    }
    if (texto[0] == u'D') {
        kind = kDispositivo;
        // Written unsigned, so read back unsigned: every 32-bit instance survives a round trip.
        qint64 v;
        if (!kit::TextoParaInteiroEntre(resto, 0, 0xFFFFFFFFLL, v))
            return false;
        deviceInstance = static_cast<std::uint32_t>(v);
        return true;
    }
    return false;
}

} // namespace bacs
