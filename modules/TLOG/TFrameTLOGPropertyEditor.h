#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace tlog {

// The trend log block's page: file id, size in records, description, and the recording mode with
// its timing.
class TFrameTLOGPropertyEditor : public TFrameModuloGenerico {
public:
    // Null when the block's values cannot be shown (a file id, size or mode that is no number, a
    // time of day out of range).
    static TFrameTLOGPropertyEditor* Criar(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    TFrameTLOGPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Carregar();
    void comboModeChange();

    LeituraEscritaModuloGenerica* bloco_;
    QSpinBox* editFileID_;
    QSpinBox* editNumRegs_;
    QLineEdit* editDescription_;
    QComboBox* comboMode_;
    QSpinBox* editTime_;
    QTimeEdit* editRTCTime_;
    QSpinBox* editStartOffset_;
    QDoubleSpinBox* editCOVValue_;
};

} // namespace tlog
