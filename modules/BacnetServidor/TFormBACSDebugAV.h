#pragma once

#include "TFormBACSDebugBase.h"

class QRadioButton;

namespace bacs {

// Forces an analog value input: present value (float at 0), valid flag (bool at 5).
class TFormBACSDebugAV : public TFormBACSDebugBase {
public:
    TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, const char* subtipo,
                     const QString& titulo, int offsetValor, int offsetValido);
    std::vector<Escrita> EscritasValores() override;

private:
    int offsetValor_;
    int offsetValido_;
    QDoubleSpinBox* editValue_;
    QRadioButton* radioTrue_;
};

} // namespace bacs
