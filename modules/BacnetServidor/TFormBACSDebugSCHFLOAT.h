#pragma once

#include <cstdint>

#include "DialogoForcar.h"

namespace bacs {

// Forces a float schedule: present value (float at 0); the forced flag's place depends on the
// block's layout version.
class TFormBACSDebugSCHFLOAT : public kit::DialogoForcar {
public:
    TFormBACSDebugSCHFLOAT(QWidget* dono, std::uint8_t versao, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    kit::CampoFloat* editValue_;
};

} // namespace bacs
