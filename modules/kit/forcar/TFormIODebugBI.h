#pragma once

#include "DialogoForcar.h"

namespace io {

// Forces a binary input: value (bool at 0), forced flag at 1.
class TFormIODebugBI : public kit::DialogoForcar {
public:
    TFormIODebugBI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    QRadioButton* radioTrue_;
};

} // namespace io
