/*
 * Asks for the controller's BACnet device instance through the generic address dialog, in a range
 * that starts at 1.
 */
#pragma once

#include "KyInterfaceAddressDialog.h"

#include <BacnetConstantes.h>

namespace bacnetudp {

class TFormBacnetUdpAddress : public KyInterfaceAddressDialog {
public:
    explicit TFormBacnetUdpAddress(QWidget* dono)
        : KyInterfaceAddressDialog(dono, QStringLiteral("Device ID:"), 1,
                                   static_cast<int>(bacnet::kInstanciaNenhuma)) {}
};

} // namespace bacnetudp
