#pragma once

#include "DialogoForcar.h"
#include "ModuloSNMS.h"

namespace snms {

// The force dialog of an in or cfg object, at the offsets of its kind.
class TFormSNMSDebug : public kit::DialogoForcar {
public:
    TFormSNMSDebug(const TipoObjeto& tipo, LeituraEscritaModuloDebugGenerica* debug, QWidget* dono);

protected:
    std::vector<kit::Escrita> EscritasValores() override;

private:
    const TipoObjeto& tipo_;
    QRadioButton* radioTrue_ = nullptr;
    QSpinBox* editInteiro_ = nullptr;
    kit::CampoFloat* editReal_ = nullptr;
};

// Whether the object is forced in the controller; false for kinds without a dialog.
bool BlocoForcado(const TipoObjeto* tipo, LeituraEscritaModuloDebugGenerica& debug);

} // namespace snms
