#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QLineEdit;

namespace tags {

// The tag block's page: its name.
class TFrameTAGSPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameTAGSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editName_;
};

} // namespace tags
