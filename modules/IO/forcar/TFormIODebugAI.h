#pragma once

#include "TFormIODebugBase.h"

class QDoubleSpinBox;
class QRadioButton;

namespace io {

// Forces an analogue input: value (float at 0), VALID (bool at 4), forced flag at 5.
class TFormIODebugAI : public TFormIODebugBase {
public:
    TFormIODebugAI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<Escrita> EscritasValores() override;

private:
    QDoubleSpinBox* editVal_;
    QRadioButton* radioTrue_;
};

} // namespace io
