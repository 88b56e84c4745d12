#pragma once

#include <cstdint>

#include "TFormIODebugBase.h"

class QDoubleSpinBox;

namespace io {

// Forces a pulse-counting input: forced flag at 0, count (unsigned 32-bit at 1).
class TFormIODebugPULSE : public TFormIODebugBase {
public:
    TFormIODebugPULSE(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

    // The count a typed value gives: its whole part, within the counter's range.
    static std::uint32_t Contagem(double valor);

protected:
    std::vector<Escrita> EscritasValores() override;

private:
    QDoubleSpinBox* editVal_;
};

} // namespace io
