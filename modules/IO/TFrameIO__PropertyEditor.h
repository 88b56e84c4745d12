#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QLineEdit;

namespace io {

// The block's page: which of the controller's points of its kind it uses, and its description.
class TFrameIO__PropertyEditor : public TFrameModuloGenerico {
public:
    TFrameIO__PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QComboBox* comboEntrada_;
    QLineEdit* editNome_;
};

} // namespace io
