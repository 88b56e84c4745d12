#pragma once

#include "diagram/Tipos.h"

#include <vector>

#include <QDialog>

class OziLink;
class ProjetoBlocoFormas;
class QComboBox;
class QPushButton;
class QSpinBox;
class VarBloco;

// "Propriedades do Link": the variable a block's link is bound to and where its name is written.
class TFormPropLink : public QDialog {
public:
    TFormPropLink(QWidget* owner, OziLink* link, ProjetoBlocoFormas* projeto);

    void PreencherVariaveis();
    // Runs the font dialog; its font is used by the next apply.
    void btFonteClick();
    // False, with the error box, when no variable is chosen or the project refuses the change;
    // nothing is applied then.
    bool Aplicar();
    const dgr::Fonte& FonteEscolhida() const { return fonte_; }

    QComboBox* cboxVar;
    QComboBox* cboxPos;
    QSpinBox* seDist;
    QPushButton* btFonte;
    QPushButton* btOK;
    QPushButton* btCancelar;
    QPushButton* btAplicar;

private:
    OziLink* link_;
    ProjetoBlocoFormas* projeto_;
    std::vector<const VarBloco*> definicoes_; // the choices, in the box's order
    dgr::Fonte fonte_;
};
