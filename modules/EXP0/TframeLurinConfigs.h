#pragma once

#include "TframeConfigsExpansao.h"

namespace exp0 {

// The Lurin-IO unit (model 2): 11 channels.
class TframeLurinConfigs : public TframeConfigsExpansao {
public:
    TframeLurinConfigs(QWidget* dono, int slot, LeituraEscritaModuloGlobaisGenerica* globais);
};

} // namespace exp0
