#pragma once

#include <cstdint>

#include "TFormBACSDebugBase.h"

namespace bacs {

// Forces a float schedule: present value (float at 0); the forced flag's place depends on the
// block's layout version.
class TFormBACSDebugSCHFLOAT : public TFormBACSDebugBase {
public:
    TFormBACSDebugSCHFLOAT(QWidget* dono, std::uint8_t versao, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<Escrita> EscritasValores() override;

private:
    QDoubleSpinBox* editValue_;
};

} // namespace bacs
