#pragma once

#include "TFormIODebugBase.h"

class QRadioButton;

namespace io {

// Forces a binary input: value (bool at 0), forced flag at 1.
class TFormIODebugBI : public TFormIODebugBase {
public:
    TFormIODebugBI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<Escrita> EscritasValores() override;

private:
    QRadioButton* radioTrue_;
};

} // namespace io
