#pragma once

#include "TFormGeral.h"

// The warning box: "OK" answers 1.
class TFormAviso : public TFormGeral {
public:
    TFormAviso(QWidget* dono, const QString& texto);
};
