#pragma once

#include <QDialog>

class OziLabel;
class ProjetoFormas;
class QComboBox;
class QLineEdit;
class QPushButton;

// "Propriedades do Label": a label's side and name.
class TFormPropLabel : public QDialog {
public:
    TFormPropLabel(QWidget* owner, OziLabel* label, ProjetoFormas* projeto);

    // False, with the error box, for a name of blanks only; nothing is applied then.
    bool Aplicar();

    QComboBox* cboxPos;
    QLineEdit* edNome;
    QPushButton* btOK;
    QPushButton* btCancelar;
    QPushButton* btAplicar;

private:
    OziLabel* label_;
    ProjetoFormas* projeto_;
};
