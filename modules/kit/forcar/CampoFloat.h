#pragma once

// The value field of a force dialog for a 32-bit real: shown with one decimal, but what was read
// is written back bit for bit unless the user edits it (21.37 shows as 21,4 and forces 21.37).

#include "CampoReal.h"

namespace kit {

class CampoFloat : public CampoReal {
public:
    explicit CampoFloat(QWidget* pai = nullptr);

    void SetFloat(float valor);
    // The value read when untouched, else the typed one (within a float's range).
    float Float();

    // A number typed beyond a float's range is cut to it.
    void fixup(QString& texto) const override;

private:
    float lido_ = 0;
    double mostrado_ = 0;
};

} // namespace kit
