#pragma once

#include <QDialog>

#include "ModuloSNMS.h"

class LeituraEscritaModuloDebugGenerica;
class QDoubleSpinBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace snms {

// The force dialog of an in or cfg object: the value goes first and the forced flag last, so the
// controller never sees a forced point with a stale value.
class TFormSNMSDebug : public QDialog {
public:
    TFormSNMSDebug(const TipoObjeto& tipo, LeituraEscritaModuloDebugGenerica* debug, QWidget* dono);

    void Forcar();
    void Auto();

private:
    void Falha();

    const TipoObjeto& tipo_;
    LeituraEscritaModuloDebugGenerica* debug_;
    QRadioButton* radioFalse_ = nullptr;
    QRadioButton* radioTrue_ = nullptr;
    QSpinBox* editInteiro_ = nullptr;
    QDoubleSpinBox* editReal_ = nullptr;
    QPushButton* btnAuto_;
};

// Whether the object is forced in the controller; false for kinds without a dialog.
bool BlocoForcado(const TipoObjeto* tipo, LeituraEscritaModuloDebugGenerica& debug);

} // namespace snms
