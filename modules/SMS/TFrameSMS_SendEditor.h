#pragma once

#include "InteiroLido.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace sms {

// The send block's page: the tag, and the texts or decimals its value type uses.
class TFrameSMS_SendEditor : public TFrameModuloGenerico {
public:
    TFrameSMS_SendEditor(LeituraEscritaModuloGenerica* bloco, const QString& subtipo, QWidget* dono);
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QString subtipo_;
    QLineEdit* editTag_;
    QLineEdit* editTRUEText_;
    QLineEdit* editFALSEText_;
    QSpinBox* editDecimals_;
    kit::InteiroLido decimaisLidos_;
};

} // namespace sms
