/*
 * Opens the property dialog that matches the shape and reports how it ended. Each method builds
 * its dialog on the stack, so it is destroyed on return, and gives true only for mrOk.
 */
#include "PropriedadesFormasWidgets.h"

#include "TFormPropForma.h"
#include "TFormPropGroupBox.h"
#include "TFormPropLabel.h"
#include "TFormPropLink.h"

#include "ServicoDialogos.h"

bool PropriedadesFormasWidgets::EditarForma(QWidget* dono, dgr::Bloco* bloco, ProjetoFormas* projeto) {
    // The same dialog class serves blocks and lines; the type of the second argument picks the
    // constructor.
    TFormPropForma f(dono, bloco, projeto);
    return f.exec() == mrOk;
}

bool PropriedadesFormasWidgets::EditarFormaLinha(QWidget* dono, dgr::Linha* linha, ProjetoFormas* projeto) {
    TFormPropForma f(dono, linha, projeto);
    return f.exec() == mrOk;
}

bool PropriedadesFormasWidgets::EditarGrupo(QWidget* dono, OziGroupBox* grupo) {
    TFormPropGroupBox f(dono, grupo);
    return f.exec() == mrOk;
}

bool PropriedadesFormasWidgets::EditarLabel(QWidget* dono, OziLabel* label, ProjetoFormas* projeto) {
    TFormPropLabel f(dono, label, projeto);
    return f.exec() == mrOk;
}

bool PropriedadesFormasWidgets::EditarLink(QWidget* dono, OziLink* link, ProjetoBlocoFormas* projeto) {
    TFormPropLink f(dono, link, projeto);
    return f.exec() == mrOk;
}
