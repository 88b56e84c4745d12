#pragma once

#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class LeituraEscritaModuloGlobaisGenerica;
class QComboBox;
class QLabel;
class QLineEdit;

namespace exp0 {

// The block's page: the configured slot and the channel it uses, and the point's name.
class TFrameEXP0_PropertyEditor : public kit::PaginaCarregada<TFrameEXP0_PropertyEditor> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameEXP0_PropertyEditor>;

    TFrameEXP0_PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                              LeituraEscritaModuloGlobaisGenerica* globais);
    // False when the block's "EXPANSAO" or "IO" is no number.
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
