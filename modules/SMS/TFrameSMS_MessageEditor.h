/*
 * Declares an editor whose widgets are filled from one block and written back to that block by
 * Aplicar.
 */
#pragma once

#include <memory>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace sms {

class InteiroNaFaixa;

// The message block's page: recipient, minimum time between messages, text.
class TFrameSMS_MessageEditor : public TFrameModuloGenerico {
public:
    TFrameSMS_MessageEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // Out of line, since InteiroNaFaixa is incomplete here and unique_ptr needs the full type to
    // delete it.
    ~TFrameSMS_MessageEditor() override;
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QLineEdit* editDestinatario_;
    QSpinBox* editTempoMin_;
    std::unique_ptr<InteiroNaFaixa> tempo_;
    QPlainTextEdit* editMensagem_;
};

} // namespace sms
