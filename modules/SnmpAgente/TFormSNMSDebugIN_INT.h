#pragma once

#include "TFormSNMSDebug.h"

namespace snms {

// "Forçar IN INT": the force dialog of a in_int object.
class TFormSNMSDebugIN_INT : public TFormSNMSDebug {
public:
    TFormSNMSDebugIN_INT(LeituraEscritaModuloDebugGenerica* debug, QWidget* dono)
        : TFormSNMSDebug(*TipoPorTexto(QStringLiteral("in_int")), debug, dono) {
        setObjectName(QStringLiteral("TFormSNMSDebugIN_INT"));
    }
};

} // namespace snms
