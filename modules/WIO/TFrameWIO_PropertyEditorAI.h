#pragma once

#include "TFrameWIO_PropertyEditor.h"

namespace wio {

// The page of the points of kinds "aif", "aif_cfg", "aii" and "aii_cfg".
class TFrameWIO_PropertyEditorAI : public TFrameWIO_PropertyEditor {
public:
    TFrameWIO_PropertyEditorAI(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
        : TFrameWIO_PropertyEditor(Pagina::AI, bloco, dono) {
        setObjectName(QStringLiteral("TFrameWIO_PropertyEditorAI"));
    }
};

} // namespace wio
