#pragma once

#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;

namespace kit {
class CampoReal;
}
class QLabel;
class QLineEdit;
class QSpinBox;
class QTimeEdit;

namespace payload {
class TFrPayloadEditor;
}

namespace mqtt {

// The publish block's page: topic and message options, when to publish, and the payload text of
// a block of the payload format.
class TFrameMQTT_PropertyEditorPUB : public kit::PaginaCarregada<TFrameMQTT_PropertyEditorPUB> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameMQTT_PropertyEditorPUB>;

    TFrameMQTT_PropertyEditorPUB(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored number or the payload text cannot be read.
    bool Carregar();

    LeituraEscritaModuloGenerica* bloco_;
    QString formato_;
    QLineEdit* editTopic_;
    QComboBox* comboQOS_;
    QDoubleSpinBox* editExpiry_;
    QCheckBox* checkRetain_;
    QTimeEdit* editRTCTime_;
    QSpinBox* editStartOffset_;
    QLabel* labelCOV_;
    kit::CampoReal* editCOVValue_;
    QCheckBox* checkCOV_;
    payload::TFrPayloadEditor* payloadEditor_ = nullptr;
};

} // namespace mqtt
