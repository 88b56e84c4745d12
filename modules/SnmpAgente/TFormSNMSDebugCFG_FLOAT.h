#pragma once

#include "TFormSNMSDebug.h"

namespace snms {

// "Forçar CFG FLOAT": the force dialog of a cfg_float object.
class TFormSNMSDebugCFG_FLOAT : public TFormSNMSDebug {
public:
    TFormSNMSDebugCFG_FLOAT(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QStringLiteral("cfg_float")), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebugCFG_FLOAT"));
    }
};

} // namespace snms
