#pragma once

#include "TFrameWIO_PropertyEditor.h"

namespace wio {

// The page of the points of kinds "bi" and "bi_cfg".
class TFrameWIO_PropertyEditorBI : public TFrameWIO_PropertyEditor {
public:
    TFrameWIO_PropertyEditorBI(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
        : TFrameWIO_PropertyEditor(Pagina::BI, bloco, dono) {
        setObjectName(QStringLiteral("TFrameWIO_PropertyEditorBI"));
    }
};

} // namespace wio
