#pragma once

// Who a notification class destination notifies: a device by its instance, or an address.

#include <cstdint>

#include <QString>

#include "BacsBacnetAddress.h"

namespace bacs {

class KyBacnetRecipient {
public:
    static constexpr std::uint32_t kEndereco = 0;
    static constexpr std::uint32_t kDispositivo = 1;

    std::uint32_t kind = kEndereco;
    std::uint32_t deviceInstance = 0;
    BacsBacnetAddress address;

    QString GetTextoExibicao() const;
    // "D" + device instance, or "A" + the address's storage text.
    QString GetTexto() const;
    bool LerTexto(const QString& texto);
};

} // namespace bacs
