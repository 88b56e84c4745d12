#pragma once

#include "TFormSNMSDebug.h"

namespace snms {

// "Forçar IN FLOAT": the force dialog of a in_float object.
class TFormSNMSDebugIN_FLOAT : public TFormSNMSDebug {
public:
    TFormSNMSDebugIN_FLOAT(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QStringLiteral("in_float")), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebugIN_FLOAT"));
    }
};

} // namespace snms
