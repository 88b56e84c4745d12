#pragma once

#include "TFrPropertyEditorMPBUS.h"

namespace mpbus {

// The page of the "FIRE" profile: the address, the open command and the test-run command (block
// parameters, not module values).
class TFrPropertyEditorMPBUS_FIRE : public TFrPropertyEditorMPBUS {
public:
    TFrPropertyEditorMPBUS_FIRE(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                LeituraEscritaModuloGlobaisGenerica* globais);
    bool Carregar() override;

protected:
    void AplicarMais() override;
    QStringList ParametrosEscritos() const override;

private:
    QComboBox* comboOpenCmd_;
    QComboBox* comboTestRun_;
};

} // namespace mpbus
