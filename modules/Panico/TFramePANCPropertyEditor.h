#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;

namespace kit {
class CampoTexto;
}

namespace panico {

// The panic block's page: its location and message, up to 32 characters each as
// typed; a longer stored text is kept.
class TFramePANCPropertyEditor : public TFrameModuloGenerico {
public:
    TFramePANCPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    kit::CampoTexto* editLocal_;
    kit::CampoTexto* editMensagem_;
};

} // namespace panico
