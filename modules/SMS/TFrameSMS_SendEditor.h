#pragma once

#include <memory>

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QGroupBox;
class QLineEdit;
class QSpinBox;

namespace sms {

class InteiroNaFaixa;

// The send block's page: the tag, and the texts or decimals its value type uses.
class TFrameSMS_SendEditor : public TFrameModuloGenerico {
public:
    TFrameSMS_SendEditor(LeituraEscritaModuloGenerica* bloco, const QString& subtipo, QWidget* dono);
    ~TFrameSMS_SendEditor() override;
    bool Aplicar() override;

private:
    LeituraEscritaModuloGenerica* bloco_;
    QString subtipo_;
    QLineEdit* editTag_;
    QLineEdit* editTRUEText_;
    QLineEdit* editFALSEText_;
    QSpinBox* editDecimals_;
    std::unique_ptr<InteiroNaFaixa> decimais_;
};

} // namespace sms
