/*
 * Binds one link to a variable and sets where and in which font the variable's name is written.
 * PreencherVariaveis fills the variable box and definicoes_ side by side, and Aplicar uses the box
 * index to find the definition again. The font has no control of its own: it waits in fonte_ until
 * Aplicar hands it to the link.
 */
#include "TFormPropLink.h"

#include "BotoesPropriedade.h"
#include "EditInteiroCortado.h"
#include "OziLink.h"
#include "ProjetoBlocoFormas.h"
#include "ServicoDialogos.h"
#include "Textos.h"
#include "VarBloco.h"
#include "diagram/TelaQt.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

TFormPropLink::TFormPropLink(QWidget* owner, OziLink* link, ProjetoBlocoFormas* projeto)
    : QDialog(owner), link_(link), projeto_(projeto) {
    setWindowTitle(QStringLiteral("Propriedades do Link"));
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Variável:"), cboxVar = new QComboBox);
    f->addRow(QStringLiteral("Posição do nome:"), cboxPos = new QComboBox);
    cboxPos->addItems({QStringLiteral("Esquerda"), QStringLiteral("Direita"), QStringLiteral("Cima"),
                       QStringLiteral("Baixo")});
    f->addRow(QStringLiteral("Distância:"), seDist = new widgets::EditInteiroCortado);
    // The full int range lets a distance be negative as well.
    seDist->setRange(INT_MIN, INT_MAX);
    f->addRow(btFonte = new QPushButton(QStringLiteral("Fonte")));
    auto* v = new QVBoxLayout(this);
    v->addLayout(f);
    const BotoesPropriedade b = CriarBotoesPropriedade(this, v, [this] { return Aplicar(); });
    btOK = b.ok;
    btCancelar = b.cancelar;
    btAplicar = b.aplicar;
    connect(btFonte, &QPushButton::clicked, this, [this] { btFonteClick(); });
    PreencherVariaveis();
    cboxPos->setCurrentIndex(link->posTexto());
    seDist->setValue(link->distTexto());
    fonte_ = link->fonteTexto();
}

// Rebuilds the box and definicoes_ together. They must stay the same length and in the same order,
// because Aplicar indexes one with the position in the other.
void TFormPropLink::PreencherVariaveis() {
    cboxVar->clear();
    definicoes_.clear();
    if (!projeto_)
        return;
    for (const auto& lista : {projeto_->Variaveis(), projeto_->Configuracoes(), projeto_->Acumuladores()})
        for (const VarBloco* v : lista) {
            // Arrays are not offered for a link, and null entries are passed over before they are
            // read.
            if (!v || v->EhArray())
                continue;
            definicoes_.push_back(v);
            cboxVar->addItem(v->nome);
            if (v == link_->GetVar())
                cboxVar->setCurrentIndex(cboxVar->count() - 1);
        }
    // A combo box selects its first item by itself when filled. An unbound link must show no
    // choice, so that Aplicar refuses until the user picks one.
    if (!link_->GetVar())
        cboxVar->setCurrentIndex(-1);
}

void TFormPropLink::btFonteClick() {
    QFont inicial = dgr::FonteQt(fonte_);
    inicial.setFamily(fonte_.nome);
    const std::optional<QFont> escolhida = Dialogos().EscolherFonte(this, inicial);
    if (!escolhida)
        return;
    const QFont& q = *escolhida;
    // Copied field by field, so the colour in fonte_, which a QFont does not carry, survives.
    fonte_.nome = q.family();
    fonte_.tamanho = q.pointSizeF();
    fonte_.negrito = q.bold();
    fonte_.italico = q.italic();
    fonte_.sublinhado = q.underline();
}

bool TFormPropLink::Aplicar() {
    // Covers an empty list too, and guards the index used below.
    if (cboxVar->currentIndex() < 0) {
        MostrarDialogo(TipoDialogo::Erro, Texto(textos::kLinkSemVariavel));
        return false;
    }
    const VarBloco* def = definicoes_[static_cast<std::size_t>(cboxVar->currentIndex())];
    // A definition is bound to one link at most.
    if (projeto_ && !projeto_->RemoverVarDosLinks(def))
        return false;
    // From here nothing can refuse, so the link receives the binding, position, distance and font
    // together.
    link_->AssociarVar(def);
    link_->SetPosTexto(static_cast<PosicaoTexto>(cboxPos->currentIndex()));
    link_->SetDistTexto(seDist->value());
    link_->SetFonteTexto(fonte_);
    link_->Alterado();
    if (projeto_)
        projeto_->SetModificado();
    return true;
}
