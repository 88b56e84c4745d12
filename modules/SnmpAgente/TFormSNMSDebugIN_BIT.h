#pragma once

#include "TFormSNMSDebug.h"

namespace snms {

// "Forçar IN BIT": the force dialog of a in_bit object.
class TFormSNMSDebugIN_BIT : public TFormSNMSDebug {
public:
    TFormSNMSDebugIN_BIT(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QStringLiteral("in_bit")), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebugIN_BIT"));
    }
};

} // namespace snms
