#pragma once

#include <QString>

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
    // The field's number; the stored text when the user did not edit it.
    QString TextoLimite(QAbstractSpinBox* campo, const QString& lido, bool editado) const;

    LeituraEscritaModuloGenerica* bloco_;
    QString subtipo_;
    QLineEdit* editTag_;
    QAbstractSpinBox* editMin_;
    QAbstractSpinBox* editMax_;
    QString lidoMin_;
    QString lidoMax_;
    bool editadoMin_ = false;
    bool editadoMax_ = false;
};

} // namespace sms
