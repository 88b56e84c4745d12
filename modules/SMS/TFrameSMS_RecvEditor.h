#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QAbstractSpinBox;
class QLineEdit;

namespace sms {

// The receive block's page: the tag and, for numbers, the accepted range.
class TFrameSMS_RecvEditor : public TFrameModuloGenerico {
public:
    TFrameSMS_RecvEditor(LeituraEscritaModuloGenerica* bloco, const QString& subtipo, QWidget* dono);
    bool Aplicar() override;

private:
    QString TextoLimite(QAbstractSpinBox* campo) const;

    LeituraEscritaModuloGenerica* bloco_;
    QString subtipo_;
    QLineEdit* editTag_;
    QAbstractSpinBox* editMin_;
    QAbstractSpinBox* editMax_;
};

} // namespace sms
