/*
 * Edits the side and the name of one label. Aplicar validates the name first, then updates the
 * label and marks the project, when there is one, as modified.
 */
#include "TFormPropLabel.h"

#include "BotoesPropriedade.h"
#include "OziLabel.h"
#include "ProjetoFormas.h"
#include "ServicoDialogos.h"
#include "Textos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormPropLabel::TFormPropLabel(QWidget* owner, OziLabel* label, ProjetoFormas* projeto)
    : QDialog(owner), label_(label), projeto_(projeto) {
    setWindowTitle(QStringLiteral("Propriedades do Label"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Posição:"), cboxPos = new QComboBox);
    cboxPos->addItems({QStringLiteral("Esquerda"), QStringLiteral("Direita")});
    f->addRow(QStringLiteral("Nome:"), edNome = new QLineEdit);
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    const BotoesPropriedade b = CriarBotoesPropriedade(this, v, [this] { return Aplicar(); });
    btOK = b.ok;
    btCancelar = b.cancelar;
    btAplicar = b.aplicar;
    // The box index is used directly as the position, here and in Aplicar, so the order of the two
    // items must match the values of PosLabel.
    cboxPos->setCurrentIndex(label->posicao());
    edNome->setText(label->nomeLabel());
}

bool TFormPropLabel::Aplicar() {
    // Blanks around the name are cut before the test and are not stored: " Inicio " is saved as
    // "Inicio".
    const QString nome = edNome->text().trimmed();
    if (nome.isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kDigiteNomeLabel));
        return false;
    }
    label_->SetNomeLabel(nome);
    label_->SetPosicao(static_cast<PosLabel>(cboxPos->currentIndex()));
    label_->Alterado();
    if (projeto_)
        projeto_->SetModificado();
    return true;
}
