#pragma once

#include "TFrPropertyEditorMPBUS.h"

namespace mpbus {

// The page of the "EPIV" profile: the address and the AD choice.
class TFrPropertyEditorMPBUS_EPIV : public TFrPropertyEditorMPBUS {
public:
    TFrPropertyEditorMPBUS_EPIV(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                LeituraEscritaModuloGlobaisGenerica* globais);
    bool Carregar() override;

protected:
    void AplicarMais() override;

private:
    QComboBox* comboChoice_;
};

} // namespace mpbus
