#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QComboBox;
class QSpinBox;

namespace kit {
class CampoReal;
class CampoTexto;
} // namespace kit

namespace wio {

// The one design of the four point pages: id and tag on every page, then the fields of the
// page's kinds. The page names itself after its kinds ("TFrameWIO_PropertyEditorAI").
class TFrameWIO_PropertyEditor : public TFrameModuloGenerico {
public:
    enum class Pagina { AI, AO, BI, BO };

    TFrameWIO_PropertyEditor(Pagina pagina, LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    bool TipoFloat() const;
    QString Valor(const char* nome) const;
    void Escrever(const char* nome, const QString& valor);
    void Carregar();
    // The limit's text as the table takes it, or an empty text when it takes none.
    QString Limite(const kit::CampoReal* campo, bool real) const;

    Pagina pagina_;
    LeituraEscritaModuloGenerica* bloco_;
    QSpinBox* editID_;
    kit::CampoTexto* editTag_;
    QSpinBox* editDecimais_ = nullptr;
    kit::CampoReal* editMin_ = nullptr;
    kit::CampoReal* editMax_ = nullptr;
    QComboBox* comboModo_ = nullptr;
    kit::CampoTexto* editTextoOn_ = nullptr;
    kit::CampoTexto* editTextoOff_ = nullptr;
};

} // namespace wio
