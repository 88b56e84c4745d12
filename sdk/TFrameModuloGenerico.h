#pragma once

#include <QFrame>

// Base of every property page a module package returns from _CreatePropertyEditor. The block
// property dialog calls Aplicar on OK or Apply: validate, then write through the block object;
// false keeps the dialog open.
class TFrameModuloGenerico : public QFrame {
public:
    explicit TFrameModuloGenerico(QWidget* dono = nullptr) : QFrame(dono) {}
    virtual bool Aplicar() = 0;
};
