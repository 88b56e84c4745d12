#pragma once

#include <vector>

#include <QString>

#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QTabWidget;

namespace bacs {

class GrupoSetpointBACS;

// The touch room display block's page: its twelve setpoints and three modes, each published or
// not, with name, instance and, for a setpoint, unit.
class TFrameBACS_ZEBTOUCH_PropertyEditor : public kit::PaginaCarregada<TFrameBACS_ZEBTOUCH_PropertyEditor> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameBACS_ZEBTOUCH_PropertyEditor>;

    TFrameBACS_ZEBTOUCH_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored unit or mode instance is no whole number.
    bool Carregar();

    struct Entrada {
        GrupoSetpointBACS* grupo;
        QString rotulo;
        QString mensagemNome;
    };

    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* paginas_;
    std::vector<Entrada> entradas_;
};

} // namespace bacs
