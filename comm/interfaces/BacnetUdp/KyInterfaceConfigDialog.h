#pragma once

// The configuration form of the package: controls from a block and back.

#include "FormularioConfig.h"
#include "KyInterfaceBacnetUdp.h"

namespace bacnetudp {

class KyInterfaceConfigDialog : public kydialogos::FormularioConfig<Configuracao> {
public:
    using FormularioConfig::FormularioConfig;
    virtual bool LoadConfig(const void* bloco, int tamanho) = 0;
    virtual bool SaveConfig(void* bloco, int* tamanho) = 0;
};

} // namespace bacnetudp
