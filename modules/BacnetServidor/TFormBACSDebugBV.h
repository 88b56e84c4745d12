#pragma once

#include "DialogoForcar.h"

namespace bacs {

// Forces a binary value input: present value (bool at 0), valid flag (bool at 2). The value
// radios open on the opposite of the live value.
class TFormBACSDebugBV : public kit::DialogoForcar {
public:
    TFormBACSDebugBV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug);

protected:
    TFormBACSDebugBV(QWidget* dono, LeituraEscritaModuloDebugGenerica* debug, const char* subtipo,
                     const QString& titulo, int offsetValor, int offsetValido);
    std::vector<kit::Escrita> EscritasValores() override;

private:
    int offsetValor_;
    int offsetValido_;
    QRadioButton* radioValidTrue_;
    QRadioButton* radioValueTrue_;
};

} // namespace bacs
