#pragma once

#include <QDialog>

class PainelCor;
class ProjetoFormas;
class QCheckBox;
class QFontComboBox;
class QPushButton;
class QSpinBox;

namespace dgr {
class Bloco;
class Linha;
} // namespace dgr

// "Propriedades da Forma": colour, transparency, shadow and font of a block, text or line.
class TFormPropForma : public QDialog {
public:
    TFormPropForma(QWidget* owner, dgr::Bloco* bloco, ProjetoFormas* projeto);
    TFormPropForma(QWidget* owner, dgr::Linha* linha, ProjetoFormas* projeto);

    void Aplicar();

    PainelCor* pfCor;
    QSpinBox* seTransp;
    QCheckBox* cboxSombra;
    QFontComboBox* cbFonte;
    PainelCor* pfCorFonte;
    QSpinBox* seTam;
    QPushButton* btOK;
    QPushButton* btCancelar;
    QPushButton* btAplicar;

private:
    void Montar();
    void MostrarFonte();
    ProjetoFormas* projeto_;
    dgr::Bloco* bloco_ = nullptr;
    dgr::Linha* linha_ = nullptr;
};
