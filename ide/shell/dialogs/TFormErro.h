#pragma once

#include "TFormGeral.h"

// The error box: "OK" answers 1.
class TFormErro : public TFormGeral {
public:
    TFormErro(QWidget* dono, const QString& texto);
};
