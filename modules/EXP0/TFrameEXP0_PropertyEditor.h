#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class LeituraEscritaModuloGlobaisGenerica;
class QComboBox;
class QLabel;
class QLineEdit;

namespace exp0 {

// The block's page: the configured slot and the channel it uses, and the point's name.
class TFrameEXP0_PropertyEditor : public TFrameModuloGenerico {
public:
    // Null when the block's "EXPANSAO" or "IO" is no number.
    static TFrameEXP0_PropertyEditor* Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                            LeituraEscritaModuloGlobaisGenerica* globais);
    bool Aplicar() override;

private:
    TFrameEXP0_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                              LeituraEscritaModuloGlobaisGenerica* globais);
    bool Carregar();
    void comboExpansaoChange();

    LeituraEscritaModuloGenerica* bloco_;
    LeituraEscritaModuloGlobaisGenerica* globais_;
    QString tipo_;
    QComboBox* comboExpansao_;
    QLabel* labelES_;
    QComboBox* comboIO_;
    QLineEdit* editName_;
};

} // namespace exp0
