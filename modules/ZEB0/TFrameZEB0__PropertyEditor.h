#pragma once

#include <QString>

#include "InteiroLido.h"
#include "PaginaCarregada.h"

class LeituraEscritaModuloGenerica;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QTabWidget;

namespace kit {
class CampoReal;
class CampoTexto;
} // namespace kit

namespace zeb0 {

// The room display block's page: display variables, setpoints with their initial values (the
// block's configurations SP1 to SP4), schedules, state texts, CTRL characters, mode and number.
class TFrameZEB0__PropertyEditor : public kit::PaginaCarregada<TFrameZEB0__PropertyEditor> {
public:
    bool Aplicar() override;

private:
    friend class kit::PaginaCarregada<TFrameZEB0__PropertyEditor>;

    TFrameZEB0__PropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono);
    // False when a stored decimals count or block number is no whole number.
    bool Carregar();
    QString Valor(const QString& nome) const;
    bool CarregarVariaveis();
    bool CarregarSetpoints();
    void CarregarProgHorarias();
    bool CarregarDiversos();
    bool ValidarVariaveis();
    bool ValidarSetpoints();
    bool ValidarProgHorarias();
    void SalvarVariaveis();
    void SalvarProgHorarias();
    void SalvarDiversos();
    void SalvarSetpoints();
    void checkVarClick(int i);
    void checkSPClick(int i);
    void checkPHClick(int i);
    void comboSPDecChange(int i);
    bool Recusar(int id);
    void Gravar(const QString& nome, const QString& valor);

    LeituraEscritaModuloGenerica* bloco_;
    QTabWidget* paginas_;
    QCheckBox* checkVar_[4];
    kit::CampoTexto* editVarName_[4];
    kit::CampoTexto* editVarUnit_[4];
    QComboBox* comboVarDec_[4];
    QCheckBox* checkSP_[4];
    kit::CampoTexto* editSPName_[4];
    QComboBox* comboSPDec_[4];
    // The user chose the decimals the setpoint's limits show.
    bool casasEscolhidas_[4] = {};
    kit::CampoReal* editSPMin_[4];
    kit::CampoReal* editSPMax_[4];
    kit::CampoReal* editSPInitial_[4];
    QCheckBox* checkPH_[2];
    kit::CampoTexto* editPHName_[2];
    kit::CampoTexto* editState_[8];
    kit::CampoTexto* editCtrl_[4];
    QCheckBox* checkModo_;
    QSpinBox* editNumBloco_;
    // The stored block number: one outside 0 to 15 is shown cut but refused at OK, never cut.
    kit::InteiroLido numBlocoLido_;
};

} // namespace zeb0
