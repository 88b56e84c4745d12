#pragma once

#include <vector>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;

namespace bacs {

class GrupoSetpointBACS;

// The room display block's page: which of its four setpoints are published, with their names,
// instances and units.
class TFrameBACSZEBPropertyEditor : public TFrameModuloGenerico {
public:
    // Null when a stored unit is no whole number.
    static TFrameBACSZEBPropertyEditor* Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    TFrameBACSZEBPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    LeituraEscritaModuloGenerica* bloco_;
    std::vector<GrupoSetpointBACS*> setpoints_;
};

} // namespace bacs
