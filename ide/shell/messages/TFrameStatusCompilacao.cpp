#include "TFrameStatusCompilacao.h"

#include <QMenu>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

#include "ComponenteProjeto.h"
#include "GrupoJanela.h"
#include "Projeto.h"

namespace {
constexpr int kPapelIndice = Qt::UserRole + 1;
}

TFrameStatusCompilacao::TFrameStatusCompilacao(QWidget* dono) : QWidget(dono) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    vt = new QTreeView(this);
    modelo_ = new QStandardItemModel(this);
    vt->setModel(modelo_);
    vt->setHeaderHidden(true);
    vt->setRootIsDecorated(true);
    vt->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vt->setUniformRowHeights(true);
    l->addWidget(vt);
    popup = new QMenu(this);
    popup->addAction(QStringLiteral("Limpar Mensagens"), this, [this] { LimparMensagens(); });
    vt->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vt, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { popup->popup(vt->viewport()->mapToGlobal(p)); });
    connect(vt, &QTreeView::doubleClicked, this, [this] { DuploClique(); });
}

void TFrameStatusCompilacao::SetMensagens(ListaMensagens* mensagens) {
    // What the list holds already (the reports of the group's open, made before the panel showed
    // it) is shown now: a row for each message.
    Limpar();
    mensagens_ = mensagens;
    for (int i = 0; mensagens_ && i < mensagens_->Quantidade(); ++i)
        AddLinha(mensagens_, i);
}

int TFrameStatusCompilacao::IndiceDaLinha(const QStandardItem* item) {
    return item ? item->data(kPapelIndice).toInt() : -1;
}

void TFrameStatusCompilacao::AddLinha(const ListaMensagens* lista, int indice) {
    // Another group's list (a download group) is not shown here.
    if (lista != mensagens_ || !lista)
        return;
    const Mensagem m = lista->GetMensagem(indice);
    auto* item = new QStandardItem(m.texto.isEmpty() ? QStringLiteral("-") : m.texto);
    item->setData(indice, kPapelIndice);
    if (Mensagem::Negrito(m.tipo)) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
    }
    if (Mensagem::Vermelho(m.tipo))
        item->setForeground(Qt::red);
    (noAtual_ ? noAtual_ : modelo_->invisibleRootItem())->appendRow(item);
    vt->expandAll();
    vt->scrollTo(item->index());
}

void TFrameStatusCompilacao::DescerNivel() {
    QStandardItem* pai = noAtual_ ? noAtual_ : modelo_->invisibleRootItem();
    if (pai->rowCount() > 0)
        noAtual_ = pai->child(pai->rowCount() - 1);
}

void TFrameStatusCompilacao::SubirNivel() {
    if (noAtual_)
        noAtual_ = noAtual_->parent(); // null at the top
}

void TFrameStatusCompilacao::VoltarParaRaiz() {
    noAtual_ = nullptr;
}

void TFrameStatusCompilacao::Limpar() {
    modelo_->clear();
    noAtual_ = nullptr;
}

void TFrameStatusCompilacao::LimparMensagens() {
    // The build writes its messages into the list meanwhile.
    if (grupo_ && grupo_->Recusar(Ato::Limpar, nullptr))
        return;
    Limpar();
    if (mensagens_)
        mensagens_->Limpar();
}

void TFrameStatusCompilacao::DuploClique() {
    if (!mensagens_)
        return;
    const int i = IndiceDaLinha(modelo_->itemFromIndex(vt->currentIndex()));
    if (i < 0 || i >= mensagens_->Quantidade())
        return;
    // A row outlives its document and project: when they are gone the row only reads.
    const Mensagem m = mensagens_->GetMensagem(i);
    ComponenteProjeto* componente = m.componente.Get();
    Projeto* projeto = m.projeto.Get();
    try {
        if (m.tipo == tmErroGrafico) {
            if (componente)
                componente->MostrarErro(m.linha);
        } else if (m.tipo == tmErroCompilador && projeto) {
            if (projeto->GetTipo() == Projeto::kProjetoBloco) {
                if (grupo_)
                    grupo_->MostrarLinhaCodigo(projeto, m.linha);
            } else if (componente) {
                componente->MostrarErro(m.linha);
            }
        }
    } catch (...) {
        // A place that cannot be shown is no error of its own.
    }
}
