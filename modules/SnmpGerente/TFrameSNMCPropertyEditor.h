#pragma once

#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace kit {
class CampoReal;
}

namespace widgets {
class EditIPv4;
} // namespace widgets

namespace snmc {

// The SNMP manager block's page: the agent, object and community of the request, and its timing
// on the tab of the block's direction.
class TFrameSNMCPropertyEditor : public TFrameModuloGenerico {
public:
    TFrameSNMCPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    QString Padrao(const char* nome) const;
    QString Valor(const char* nome) const;
    void Carregar();
    void Recusar(QWidget* campo, const QString& texto);

    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* pageControl_;
    widgets::EditIPv4* editAddressIP_;
    QSpinBox* editAddressPort_;
    QLineEdit* editObject_;
    QLineEdit* editCommunity_;
    QLineEdit* editDescription_;
    QSpinBox* editReadInterval_;
    QSpinBox* editWriteInterval_;
    QLabel* labelDisparoVariacao_;
    kit::CampoReal* editDelta_;
    QCheckBox* checkHabTriggerVariacao_;
};

} // namespace snmc
