#pragma once

#include "InteiroLido.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace snms {

// The page of an object block: name, description, OID and, for in and cfg numbers, the range.
class TFrameSNMSPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameSNMSPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    bool Aplicar() override;

private:
    bool Recusar(const QString& texto);

    LeituraEscritaModuloGenerica* bloco_;
    QString tipo_;
    kit::InteiroLido oidLido_;
    QLineEdit* editName_;
    QLineEdit* editDescr_;
    QSpinBox* editOID_;
    QLineEdit* editMin_;
    QLineEdit* editMax_;
};

} // namespace snms
