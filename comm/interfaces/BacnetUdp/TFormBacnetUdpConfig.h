/*
 * Declares the BACnet/IP configuration form, which fills its controls from a block and writes them
 * back.
 */
#pragma once

#include "KyInterfaceConfigDialog.h"

namespace bacnetudp {

class TFormBacnetUdpConfig : public KyInterfaceConfigDialog {
public:
    explicit TFormBacnetUdpConfig(QWidget* dono);
    bool LoadConfig(const void* bloco, int tamanho) override;
    bool SaveConfig(void* bloco, int* tamanho) override;
};

} // namespace bacnetudp
