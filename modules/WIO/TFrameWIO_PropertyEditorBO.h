#pragma once

#include "TFrameWIO_PropertyEditor.h"

namespace wio {

// The page of the points of kinds "bo".
class TFrameWIO_PropertyEditorBO : public TFrameWIO_PropertyEditor {
public:
    TFrameWIO_PropertyEditorBO(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
        : TFrameWIO_PropertyEditor(Pagina::BO, bloco, dono) {
        setObjectName(QStringLiteral("TFrameWIO_PropertyEditorBO"));
    }
};

} // namespace wio
