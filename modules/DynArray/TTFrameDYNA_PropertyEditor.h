#pragma once

#include "InteiroLido.h"
#include "ModuloDYNA.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QLabel;
class QSpinBox;

namespace dynarray {

// The dynamic array block's page: the element count within the library's limits. Opening fails
// (throws) when the library definition or the count cannot be read.
class TTFrameDYNA_PropertyEditor : public TFrameModuloGenerico {
public:
    TTFrameDYNA_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

    QLabel* Label;
    QSpinBox* editValue;

private:
    LeituraEscritaModuloGenerica* bloco_;
    DefinicaoArray definicao_;
    int contagemLida_ = 0;
    kit::InteiroLido lido_;
};

} // namespace dynarray
