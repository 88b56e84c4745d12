#pragma once

#include <cstdint>

#include "DialogoForcar.h"

namespace io {

// Forces a pulse-counting input: forced flag at 0, count (unsigned 32-bit at 1).
class TFormIODebugPULSE : public kit::DialogoForcar {
public:
    TFormIODebugPULSE(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

    // The count a typed value gives: its whole part, within the counter's range.
    static std::uint32_t Contagem(double valor);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    kit::CampoReal* editVal_;
};

} // namespace io
