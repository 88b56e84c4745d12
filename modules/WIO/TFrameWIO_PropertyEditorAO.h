#pragma once

#include "TFrameWIO_PropertyEditor.h"

namespace wio {

// The page of the points of kinds "aof" and "aoi".
class TFrameWIO_PropertyEditorAO : public TFrameWIO_PropertyEditor {
public:
    TFrameWIO_PropertyEditorAO(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
        : TFrameWIO_PropertyEditor(Pagina::AO, bloco, dono) {
        setObjectName(QStringLiteral("TFrameWIO_PropertyEditorAO"));
    }
};

} // namespace wio
