#pragma once

#include <vector>

#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;

namespace bacs {

class GrupoSetpointBACS;

// The room display block's page: which of its four setpoints are published, with their names,
// instances and units.
class TFrameBACSZEBPropertyEditor : public kit::PaginaCarregada<TFrameBACSZEBPropertyEditor> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameBACSZEBPropertyEditor>;

    TFrameBACSZEBPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored unit is no whole number.
    bool Carregar();

    LeituraEscritaModuloGenerica* bloco_;
    std::vector<GrupoSetpointBACS*> setpoints_;
};

} // namespace bacs
