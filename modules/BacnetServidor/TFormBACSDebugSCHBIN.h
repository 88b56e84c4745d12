#pragma once

#include <cstdint>

#include "TFormBACSDebugBase.h"

class QRadioButton;

namespace bacs {

// Forces a binary schedule: present value (bool at 0); the forced flag's place depends on the
// block's layout version. The radios open on the opposite of the live value.
class TFormBACSDebugSCHBIN : public TFormBACSDebugBase {
public:
    TFormBACSDebugSCHBIN(QWidget* dono, std::uint8_t versao, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<Escrita> EscritasValores() override;

private:
    QRadioButton* radioTrue_;
};

} // namespace bacs
