#pragma once

#include "InteiroLido.h"
#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace kit {
class CampoReal;
}

namespace tlog {

// The trend log block's page: file id, size in records, description, and the recording mode with
// its timing.
class TFrameTLOGPropertyEditor : public kit::PaginaCarregada<TFrameTLOGPropertyEditor> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameTLOGPropertyEditor>;

    TFrameTLOGPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when the block's values cannot be shown (a file id, size or mode that is no number, a
    // time of day out of range).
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
    kit::CampoReal* editCOVValue_;
    // What the block held: a value beyond a field's limits goes back as it was read.
    kit::InteiroLido fileIdLido_;
    kit::InteiroLido numBlocosLido_;
    kit::InteiroLido tempoLido_;
    kit::InteiroLido atrasoLido_;
};

} // namespace tlog
