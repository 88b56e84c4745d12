#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QLineEdit;

namespace panico {

// The panic block's page: its location and message, up to 32 characters each, as typed.
class TFramePANCPropertyEditor : public TFrameModuloGenerico {
public:
    TFramePANCPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editLocal_;
    QLineEdit* editMensagem_;
};

} // namespace panico
