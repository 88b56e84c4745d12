#pragma once

#include "TFormBACSDebugBV.h"

namespace bacs {

// Forces a binary value configuration: valid flag (bool at 0), present value (bool at 2).
class TFormBACSDebugBVCFG : public TFormBACSDebugBV {
public:
    TFormBACSDebugBVCFG(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);
};

} // namespace bacs
