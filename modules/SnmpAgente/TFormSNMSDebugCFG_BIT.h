#pragma once

#include "TFormSNMSDebug.h"

namespace snms {

// "Forçar CFG BIT": the force dialog of a cfg_bit object.
class TFormSNMSDebugCFG_BIT : public TFormSNMSDebug {
public:
    TFormSNMSDebugCFG_BIT(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QStringLiteral("cfg_bit")), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebugCFG_BIT"));
    }
};

} // namespace snms
