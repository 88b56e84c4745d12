#pragma once

#include "TframeConfigsExpansao.h"

namespace exp0 {

// The Pelin-IO unit (model 1): 30 channels.
class TframePelinConfigs : public TframeConfigsExpansao {
public:
    TframePelinConfigs(QWidget* dono, int slot, LeituraEscritaModuloGlobaisGenerica* globais);
};

} // namespace exp0
