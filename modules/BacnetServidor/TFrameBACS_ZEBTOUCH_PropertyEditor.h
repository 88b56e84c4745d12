#pragma once

#include <vector>

#include <QString>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QTabWidget;

namespace bacs {

class GrupoSetpointBACS;

// The touch room display block's page: its twelve setpoints and three modes, each published or
// not, with name, instance and, for a setpoint, unit.
class TFrameBACS_ZEBTOUCH_PropertyEditor : public TFrameModuloGenerico {
public:
    // Null when a stored unit or mode instance is no whole number.
    static TFrameBACS_ZEBTOUCH_PropertyEditor* Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    TFrameBACS_ZEBTOUCH_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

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
