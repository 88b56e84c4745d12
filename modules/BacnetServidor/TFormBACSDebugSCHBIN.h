#pragma once

#include <cstdint>

#include "DialogoForcar.h"

namespace bacs {

// Forces a binary schedule: present value (bool at 0); the forced flag's place depends on the
// block's layout version. The radios open on the opposite of the live value.
class TFormBACSDebugSCHBIN : public kit::DialogoForcar {
public:
    TFormBACSDebugSCHBIN(QWidget* dono, std::uint8_t versao, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    QRadioButton* radioTrue_;
};

} // namespace bacs
