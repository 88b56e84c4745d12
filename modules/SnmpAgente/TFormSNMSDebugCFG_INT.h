#pragma once

#include "TFormSNMSDebug.h"

namespace snms {

// "Forçar CFG INT": the force dialog of a cfg_int object.
class TFormSNMSDebugCFG_INT : public TFormSNMSDebug {
public:
    TFormSNMSDebugCFG_INT(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QStringLiteral("cfg_int")), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebugCFG_INT"));
    }
};

} // namespace snms
