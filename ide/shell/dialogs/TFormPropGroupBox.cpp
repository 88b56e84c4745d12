/*
 * Edits the frame and title of one group box. The constructor builds the controls, then loads them
 * from the group, and btAplicarClick checks the name before it writes everything back to the same
 * group. The check comes before the first setter, so a refused apply leaves the group untouched.
 */
#include "TFormPropGroupBox.h"

#include "BotoesPropriedade.h"
#include "EditInteiroCortado.h"
#include "OziGroupBox.h"
#include "PainelCor.h"
#include "ServicoDialogos.h"
#include "Textos.h"

#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormPropGroupBox::TFormPropGroupBox(QWidget* owner, OziGroupBox* grupo) : QDialog(owner), grupo_(grupo) {
    setWindowTitle(QStringLiteral("Propriedades do Grupo"));
    auto* forma = new QGroupBox(QStringLiteral("Forma"));
    auto* ff = new QFormLayout(forma);
    ff->addRow(QStringLiteral("Cor:"), pfCor = new PainelCor);
    ff->addRow(QStringLiteral("Transparência:"), seTransp = new widgets::EditInteiroCortado);
    seTransp->setRange(0, 100);
    seTransp->setValue(100);
    ff->addRow(QStringLiteral("Arredondamento:"), seRound = new widgets::EditInteiroCortado);
    seRound->setRange(0, 1000);
    seRound->setValue(30);
    auto* texto = new QGroupBox(QStringLiteral("Texto"));
    auto* ft = new QFormLayout(texto);
    ft->addRow(QStringLiteral("Nome do grupo:"), edNome = new QLineEdit(QStringLiteral("Grupo")));
    ft->addRow(QStringLiteral("Fonte:"), cbFonte = new QFontComboBox);
    ft->addRow(QStringLiteral("Cor:"), pfCorFonte = new PainelCor);
    ft->addRow(QStringLiteral("Tamanho:"), seTam = new widgets::EditInteiroCortado);
    // The spin box clamps to this range, so a group whose font size is 40 is shown with 32, and an
    // apply stores 32.
    seTam->setRange(8, 32);
    seTam->setValue(9);
    auto* v = new QVBoxLayout(this);
    v->addWidget(forma);
    v->addWidget(texto);
    // The callback passes on the result of btAplicarClick, which is how the buttons learn that the
    // name was refused.
    const BotoesPropriedade b = CriarBotoesPropriedade(this, v, [this] { return btAplicarClick(); });
    btOK = b.ok;
    btCancelar = b.cancelar;
    btAplicar = b.aplicar;

    // From here the group's own values replace the starting ones given while the controls were
    // built. The ranges must already be set, since setValue clamps to the range in force at that
    // moment.
    pfCor->SetCor(grupo->cor());
    seTransp->setValue(grupo->transparencia());
    seRound->setValue(grupo->arredondamento());
    edNome->setText(grupo->texto());
    cbFonte->setCurrentText(grupo->fonte().nome);
    pfCorFonte->SetCor(grupo->fonte().cor);
    seTam->setValue(static_cast<int>(grupo->fonte().tamanho));
}

bool TFormPropGroupBox::btAplicarClick() {
    // Only an empty name is refused: blanks are a name here.
    if (edNome->text().isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kDigiteNomeGrupo));
        return false;
    }
    grupo_->SetCorGrupo(pfCor->Cor());
    grupo_->SetTransparenciaGrupo(seTransp->value());
    grupo_->SetArredondamento(seRound->value());
    grupo_->SetTexto(edNome->text());
    // The font is edited as a copy of the group's current one, so the attributes without a control
    // here keep their values.
    dgr::Fonte f = grupo_->fonte();
    f.nome = cbFonte->currentText();
    f.cor = pfCorFonte->Cor();
    f.tamanho = seTam->value();
    grupo_->SetFonteGrupo(f);
    return true;
}
