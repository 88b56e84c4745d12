#pragma once

#include <QDialog>

class OziGroupBox;
class PainelCor;
class QFontComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

// "Propriedades do Grupo": the frame and title of a group box.
class TFormPropGroupBox : public QDialog {
public:
    TFormPropGroupBox(QWidget* owner, OziGroupBox* grupo);

    // False, with the error box, when the name is empty; nothing is applied then.
    bool btAplicarClick();

    PainelCor* pfCor;
    QSpinBox* seTransp;
    QSpinBox* seRound;
    QLineEdit* edNome;
    QFontComboBox* cbFonte;
    PainelCor* pfCorFonte;
    QSpinBox* seTam;
    QPushButton* btOK;
    QPushButton* btCancelar;
    QPushButton* btAplicar;

private:
    OziGroupBox* grupo_;
};
