#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QLineEdit;
class QSpinBox;

namespace snms {

// The page of the equipment block: the MIB module's name and the agent's arc.
class TFramePropertyEditorSNMS_EQUIP : public TFrameModuloGenerico {
public:
    TFramePropertyEditorSNMS_EQUIP(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editName_;
    QSpinBox* editOID_;
};

} // namespace snms
