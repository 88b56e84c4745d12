#pragma once

#include "InteiroLido.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace sms {

// The message block's page: recipient, minimum time between messages, text.
class TFrameSMS_MessageEditor : public TFrameModuloGenerico {
public:
    TFrameSMS_MessageEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editDestinatario_;
    QSpinBox* editTempoMin_;
    kit::InteiroLido tempoLido_;
    QPlainTextEdit* editMensagem_;
};

} // namespace sms
