/*
 * Edits the look of one diagram item, which is either a block or a line. The constructor chosen
 * decides which of bloco_ and linha_ is set, the other staying null, and the remaining methods
 * branch on that. Montar creates the controls first, then the constructor fills them from the
 * item, and Aplicar writes them back through the item's setters. The item itself is the only
 * store: the dialog keeps no copy of the earlier values, so an apply takes effect at once.
 */
#include "TFormPropForma.h"

#include "BotoesPropriedade.h"
#include "EditInteiroCortado.h"
#include "OziTexto.h"
#include "PainelCor.h"
#include "ProjetoFormas.h"
#include "ServicoDialogos.h"
#include "diagram/Linha.h"

#include <QCheckBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFormPropForma::TFormPropForma(QWidget* owner, dgr::Bloco* bloco, ProjetoFormas* projeto)
    : QDialog(owner), projeto_(projeto), bloco_(bloco) {
    Montar();
    // A text block is tested for first because its colour and transparency here are those of its
    // background, read through its own getters.
    if (auto* t = dynamic_cast<OziTexto*>(bloco)) {
        pfCor->SetCor(t->corFundo());
        seTransp->setValue(t->transparencia());
    } else {
        pfCor->SetCor(bloco->Cor());
        seTransp->setValue(bloco->Transparencia());
    }
    cboxSombra->setChecked(bloco->Sombra());
    MostrarFonte();
}

TFormPropForma::TFormPropForma(QWidget* owner, dgr::Linha* linha, ProjetoFormas* projeto)
    : QDialog(owner), projeto_(projeto), linha_(linha) {
    Montar();
    // A line has no fill, so the colour box shows the colour of its normal pen.
    pfCor->SetCor(linha->CanetaControle().cor);
    seTransp->setValue(linha->Transparencia());
    cboxSombra->setChecked(linha->Sombra());
    MostrarFonte();
}

// Has to run before a control is touched: the control pointers have no value until the assignments
// below.
void TFormPropForma::Montar() {
    setWindowTitle(QStringLiteral("Propriedades da Forma"));
    auto* forma = new QGroupBox(QStringLiteral("Forma"));
    auto* ff = new QFormLayout(forma);
    ff->addRow(QStringLiteral("Cor:"), pfCor = new PainelCor);
    ff->addRow(QStringLiteral("Transparência:"), seTransp = new widgets::EditInteiroCortado);
    seTransp->setRange(0, 100);
    ff->addRow(cboxSombra = new QCheckBox(QStringLiteral("Sombreamento")));
    auto* texto = new QGroupBox(QStringLiteral("Texto"));
    auto* ft = new QFormLayout(texto);
    ft->addRow(QStringLiteral("Fonte:"), cbFonte = new QFontComboBox);
    ft->addRow(QStringLiteral("Cor:"), pfCorFonte = new PainelCor);
    ft->addRow(QStringLiteral("Tamanho:"), seTam = new widgets::EditInteiroCortado);
    seTam->setRange(1, 1000);
    auto* v = new QVBoxLayout(this);
    v->addWidget(forma);
    v->addWidget(texto);
    // There is no input to refuse in this dialog, so the callback reports success each time.
    const BotoesPropriedade b = CriarBotoesPropriedade(this, v, [this] {
        Aplicar();
        return true;
    });
    btOK = b.ok;
    btCancelar = b.cancelar;
    btAplicar = b.aplicar;
}

void TFormPropForma::MostrarFonte() {
    const dgr::Controle* c = bloco_ ? static_cast<dgr::Controle*>(bloco_) : linha_;
    const dgr::Fonte& f = c->FonteControle();
    cbFonte->setCurrentText(f.nome);
    pfCorFonte->SetCor(f.cor);
    seTam->setValue(static_cast<int>(f.tamanho));
}

void TFormPropForma::Aplicar() {
    dgr::Controle* c = bloco_ ? static_cast<dgr::Controle*>(bloco_) : linha_;
    if (bloco_) {
        if (auto* t = dynamic_cast<OziTexto*>(bloco_)) {
            t->SetCorFundo(pfCor->Cor());
            t->SetTransparenciaFundo(seTransp->value());
        } else {
            bloco_->SetCor(pfCor->Cor());
            // The selected colour follows the normal one, so both hold the value just chosen.
            bloco_->SetCorSelecionada(pfCor->Cor());
            bloco_->SetTransparencia(seTransp->value());
        }
        bloco_->SetSombra(cboxSombra->isChecked());
    } else {
        // Both pens are copied, recoloured and set again, which leaves their other attributes as
        // they were.
        dgr::Caneta p = linha_->CanetaControle(), s = linha_->CanetaSelecao();
        p.cor = s.cor = pfCor->Cor();
        linha_->SetCaneta(p);
        linha_->SetCanetaSelecao(s);
        linha_->SetTransparencia(seTransp->value());
    }
    // Starting from the current font keeps what the dialog does not show, such as bold and italic.
    dgr::Fonte f = c->FonteControle();
    f.nome = cbFonte->currentText();
    f.cor = pfCorFonte->Cor();
    f.tamanho = seTam->value();
    c->SetFonte(f);
    if (projeto_)
        projeto_->DesenhoModificado(c);
}
