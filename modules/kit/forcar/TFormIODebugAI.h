#pragma once

#include "DialogoForcar.h"

namespace io {

// Forces an analogue input: value (float at 0), VALID (bool at 4), forced flag at 5.
class TFormIODebugAI : public kit::DialogoForcar {
public:
    TFormIODebugAI(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    kit::CampoFloat* editVal_;
    QRadioButton* radioTrue_;
};

} // namespace io
