#pragma once

#include <QString>

#include "ModuloZEBT.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QTabWidget;

namespace kit {
class CampoReal;
}

namespace zebt {

// The touch room display block's page, the only editor of its 250 parameters: variables,
// setpoints, schedules, alarms, climate modes, states, control icons, operating mode and fan.
class TFrameZEBT__PropertyEditor : public TFrameModuloGenerico {
public:
    TFrameZEBT__PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);

    bool Aplicar() override;

private:
    QString Valor(const QString& nome) const;
    void Carregar();
    void checkVarClick(int i);
    void checkSPClick(int i);
    void checkPHClick(int i);
    void comboSPDecChange(int i);
    bool Recusar(const QString& texto);
    void Gravar(const QString& nome, const QString& valor);

    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* paginas_;
    QCheckBox* checkVar_[kVariaveis];
    QLineEdit* editVarName_[kVariaveis];
    QLineEdit* editVarUnit_[kVariaveis];
    QComboBox* comboVarDec_[kVariaveis];
    QComboBox* comboVarSetpoint_[kVariaveis];
    QComboBox* comboVarIcon_[kVariaveis];
    QCheckBox* checkSP_[kSetpoints];
    QLineEdit* editSPName_[kSetpoints];
    QLineEdit* editSPUnit_[kSetpoints];
    kit::CampoReal* editSPMin_[kSetpoints];
    kit::CampoReal* editSPMax_[kSetpoints];
    kit::CampoReal* editSPIncr_[kSetpoints];
    QComboBox* comboSPDec_[kSetpoints];
    QComboBox* comboSPIcon_[kSetpoints];
    QCheckBox* checkPH_[kProgHorarias];
    QLineEdit* editPHName_[kProgHorarias];
    QComboBox* comboPHType_[kProgHorarias];
    QLineEdit* editPHInstance_[kProgHorarias];
    QLineEdit* editAlmText_[kAlarmes];
    QComboBox* comboAlmSev_[kAlarmes];
    QLineEdit* editClima_[kModosClima];
    QComboBox* comboClimateIcon_[kModosClima];
    QComboBox* comboTipoModo_;
    QComboBox* comboTipoVentilador_;
    QLineEdit* editState_[kEstados];
    QComboBox* comboCTRLIcon_[kCtrls];
};

} // namespace zebt
