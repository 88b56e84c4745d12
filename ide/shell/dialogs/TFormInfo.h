#pragma once

#include "TFormGeral.h"

// The information box: "OK" answers 1.
class TFormInfo : public TFormGeral {
public:
    TFormInfo(QWidget* dono, const QString& texto);
};
