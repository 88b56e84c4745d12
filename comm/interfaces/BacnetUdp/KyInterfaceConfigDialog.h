#pragma once

// The configuration form of the package: controls from a block and back.

#include "FormularioInterface.h"

namespace bacnetudp {

class KyInterfaceConfigDialog : public kydialogos::FormularioInterface {
public:
    using FormularioInterface::FormularioInterface;
    virtual bool LoadConfig(const void* bloco, int tamanho) = 0;
    virtual bool SaveConfig(void* bloco, int* tamanho) = 0;
};

} // namespace bacnetudp
