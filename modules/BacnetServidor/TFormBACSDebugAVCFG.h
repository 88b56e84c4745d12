#pragma once

#include "TFormBACSDebugAV.h"

namespace bacs {

// Forces an analog value configuration: valid flag (bool at 0), present value (float at 2).
class TFormBACSDebugAVCFG : public TFormBACSDebugAV {
public:
    TFormBACSDebugAVCFG(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);
};

} // namespace bacs
