/*
 * Keeps one pointer for each editable widget, in arrays sized by the item counts of ModuloZEBT.h,
 * beside the pointer to the block being edited. Construction loads the block into the widgets;
 * from then on edits live in the widgets alone until Aplicar is called, which stores them and
 * returns true, or shows a message and returns false.
 */
#pragma once

#include <QString>

#include "ModuloZEBT.h"
#include "TFrameModuloGenerico.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QTabWidget;

namespace kit {
class CampoReal;
class CampoTexto;
} // namespace kit

namespace zebt {

// The touch room display block's page, the only editor of its 250 parameters: variables,
// setpoints, schedules, alarms, climate modes, states, control icons, operating mode and fan.
class TFrameZEBT__PropertyEditor : public TFrameModuloGenerico {
public:
    // `bloco` is read during construction, so it cannot be null; `dono` may be.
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

    // Not owned: the page never deletes it.
    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* paginas_;
    // In the arrays that follow, index i stands for item i + 1, except for climate modes and
    // states, whose parameters are numbered from 0.
    QCheckBox* checkVar_[kVariaveis];
    kit::CampoTexto* editVarName_[kVariaveis];
    kit::CampoTexto* editVarUnit_[kVariaveis];
    QComboBox* comboVarDec_[kVariaveis];
    QComboBox* comboVarSetpoint_[kVariaveis];
    QComboBox* comboVarIcon_[kVariaveis];
    QCheckBox* checkSP_[kSetpoints];
    kit::CampoTexto* editSPName_[kSetpoints];
    kit::CampoTexto* editSPUnit_[kSetpoints];
    kit::CampoReal* editSPMin_[kSetpoints];
    kit::CampoReal* editSPMax_[kSetpoints];
    kit::CampoReal* editSPIncr_[kSetpoints];
    QComboBox* comboSPDec_[kSetpoints];
    QComboBox* comboSPIcon_[kSetpoints];
    QCheckBox* checkPH_[kProgHorarias];
    kit::CampoTexto* editPHName_[kProgHorarias];
    QComboBox* comboPHType_[kProgHorarias];
    kit::CampoTexto* editPHInstance_[kProgHorarias];
    kit::CampoTexto* editAlmText_[kAlarmes];
    QComboBox* comboAlmSev_[kAlarmes];
    kit::CampoTexto* editClima_[kModosClima];
    QComboBox* comboClimateIcon_[kModosClima];
    QComboBox* comboTipoModo_;
    QComboBox* comboTipoVentilador_;
    kit::CampoTexto* editState_[kEstados];
    QComboBox* comboCTRLIcon_[kCtrls];
};

} // namespace zebt
