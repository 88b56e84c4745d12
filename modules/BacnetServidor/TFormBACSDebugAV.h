#pragma once

#include "DialogoForcar.h"

namespace bacs {

// Forces an analog value input: present value (float at 0), valid flag (bool at 5).
class TFormBACSDebugAV : public kit::DialogoForcar {
public:
    TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    TFormBACSDebugAV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, const char* subtipo,
                     const QString& titulo, int offsetValor, int offsetValido);
    std::vector<kit::Escrita> EscritasValores() override;

private:
    int offsetValor_;
    int offsetValido_;
    kit::CampoFloat* editValue_;
    QRadioButton* radioTrue_;
};

} // namespace bacs
