/*
 * Shows a project's diagrams as a tree with their blocks below them, and swaps neighbouring blocks
 * on request. A child's row is its block's index in the diagram and the root carries the diagram's
 * index, so DiagramaDoNo finds the way back without stored pointers. Selecting a block opens its
 * diagram and scrolls to it. The arrow buttons go through Mover, which changes the diagram first
 * and then rewrites the two node texts. The project reference can become null, so it is looked up
 * again when a node is used.
 */
#include "TFormOrdemBlocos.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "GrupoProjetosBase.h"
#include "JanelaDocumento.h"
#include "Projeto.h"
#include "ServicoJanelas.h"
#include "diagram/Desenho.h"
#include "diagram/Grupo.h"

namespace {

// Index of the diagram in the project, kept on its root node.
constexpr int kPapelDiagrama = Qt::UserRole + 1;

} // namespace

TFormOrdemBlocos::TFormOrdemBlocos(QWidget* dono, Projeto* projeto) : QDialog(dono), projeto_(projeto) {
    setWindowTitle(QString::fromUtf8("Ordem de execução dos blocos"));
    resize(258, 318);
    auto* layout = new QHBoxLayout(this);
    vt = new QTreeWidget(this);
    vt->setObjectName(QStringLiteral("vt"));
    vt->setHeaderHidden(true);
    vt->setColumnCount(1);
    layout->addWidget(vt, 1);

    auto* lado = new QVBoxLayout;
    btCima = new QPushButton(this);
    btCima->setObjectName(QStringLiteral("btCima"));
    btCima->setToolTip(QStringLiteral("Mover bloco para cima"));
    btCima->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    btCima->setFixedSize(27, 27);
    btBaixo = new QPushButton(this);
    btBaixo->setObjectName(QStringLiteral("btBaixo"));
    btBaixo->setToolTip(QStringLiteral("Mover bloco para baixo"));
    btBaixo->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    btBaixo->setFixedSize(27, 27);
    btCriar = new QPushButton(QStringLiteral("OK"), this);
    btCriar->setObjectName(QStringLiteral("btCriar"));
    btCriar->setDefault(true);
    lado->addWidget(btCima);
    lado->addWidget(btBaixo);
    lado->addStretch();
    lado->addWidget(btCriar);
    layout->addLayout(lado);

    connect(btCima, &QPushButton::clicked, this, [this] { btCimaClick(); });
    connect(btBaixo, &QPushButton::clicked, this, [this] { btBaixoClick(); });
    connect(btCriar, &QPushButton::clicked, this, &QDialog::accept);
    PreencherArvore();
    AjustarLargura();
    // Connected last, so that building the tree cannot open a diagram.
    connect(vt, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* no) { vtChange(no); });
}

// For example, path "Lib/PID.x" at index 0 with id 4 gives "1 - PID (5)". Without a separator both
// searches give -1, and the name starts at 0. Only the last extension is cut, so "a.b.x" becomes
// "a.b".
QString TFormOrdemBlocos::TextoBloco(const Diagrama& diagrama, int indice) {
    const BlocoProjetoExe* b = diagrama.GetBloco(indice);
    // The file name of the block's path ("\" or "/" between folders), without its extension.
    QString nome = b->GetCaminho();
    nome = nome.mid(std::max(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\')) + 1);
    const qsizetype ponto = nome.lastIndexOf(u'.');
    if (ponto >= 0)
        nome.truncate(ponto);
    return QStringLiteral("%1 - %2 (%3)").arg(indice + 1).arg(nome).arg(b->GetId() + 1);
}

void TFormOrdemBlocos::PreencherArvore() {
    vt->clear();
    const QIcon figDiagrama = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
    const QIcon figBloco = style()->standardIcon(QStyle::SP_FileIcon);
    Projeto* p = projeto_.Get();
    // A project that is gone leaves the tree empty.
    for (int i = 0; p && i < p->GetNumDiagramas(); ++i) {
        Diagrama* d = p->GetDiagrama(i);
        if (!d->GetCarregado() && !d->Carregar())
            break;
        auto* raiz = new QTreeWidgetItem(vt, {d->GetNome()});
        raiz->setData(0, kPapelDiagrama, i);
        raiz->setIcon(0, figDiagrama);
        for (int b = 0; b < d->GetNumBlocos(); ++b)
            new QTreeWidgetItem(raiz, {TextoBloco(*d, b)});
        for (int b = 0; b < raiz->childCount(); ++b)
            raiz->child(b)->setIcon(0, figBloco);
    }
    vt->expandAll();
}

void TFormOrdemBlocos::AjustarLargura() {
    // Wide enough for the longest node at its depth; never narrower than at design.
    int texto = 0;
    for (QTreeWidgetItemIterator it(vt); *it; ++it) {
        const int nivel = (*it)->parent() ? 2 : 1;
        texto = std::max(texto, nivel * vt->indentation() + vt->iconSize().width() +
                                    vt->fontMetrics().horizontalAdvance((*it)->text(0)));
    }
    // Adds up everything beside the text. With a text width of 200, frame 1, scroll bar 16,
    // margins of 9, spacing 6 and a side column of 75, the tree needs 200 + 2 + 16 + 16 = 234 and
    // the dialog 9 + 234 + 6 + 75 + 9 = 333.
    const QMargins m = layout()->contentsMargins();
    const int lado = std::max(btCima->width(), btCriar->sizeHint().width());
    const int arvore = texto + 2 * vt->frameWidth() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 16;
    resize(std::max(258, m.left() + arvore + layout()->spacing() + lado + m.right()), height());
}

// Null for no node, for a diagram's own root, for a project that is gone and for an index past the
// project's diagrams. Callers treat null as nothing to do.
Diagrama* TFormOrdemBlocos::DiagramaDoNo(const QTreeWidgetItem* no) const {
    const QTreeWidgetItem* raiz = no && no->parent() ? no->parent() : nullptr;
    const Projeto* p = projeto_.Get();
    if (!raiz || !p)
        return nullptr;
    const int i = raiz->data(0, kPapelDiagrama).toInt();
    return i >= 0 && i < p->GetNumDiagramas() ? p->GetDiagrama(i) : nullptr;
}

void TFormOrdemBlocos::vtChange(QTreeWidgetItem* no) {
    Diagrama* d = DiagramaDoNo(no);
    if (!d)
        return;
    const int indice = no->parent()->indexOfChild(no);
    // The diagram may have fewer blocks than when the tree was filled.
    if (indice < 0 || indice >= d->GetNumBlocos())
        return;
    const dgr::Grupo* grupo = d->GetBloco(indice)->GetGrupo();
    d->DesselecionarTudo();
    d->Selecionar(grupo);
    Janelas().AbrirComponente(d);
    // The block's corner in sight, at 100 %.
    if (grupo && d->GetEditor()) {
        // A square of 240 centred on the corner: a corner at (300, 200) asks for x 180 to 420 and
        // y 80 to 320.
        const QPointF canto = grupo->Limites().topLeft();
        d->GetEditor()->MostrarArea(QRectF(canto.x() - 120, canto.y() - 120, 240, 240));
    }
}

void TFormOrdemBlocos::btCimaClick() {
    Mover(-1);
}

void TFormOrdemBlocos::btBaixoClick() {
    Mover(1);
}

// Swaps the current block with its neighbour, passo being -1 for up and 1 for down. Both rows are
// checked against the tree and against the diagram, so the first block cannot go up (j = -1) nor
// the last one down.
void TFormOrdemBlocos::Mover(int passo) {
    QTreeWidgetItem* no = vt->currentItem();
    Diagrama* d = DiagramaDoNo(no);
    if (!d)
        return;
    QTreeWidgetItem* raiz = no->parent();
    const int i = raiz->indexOfChild(no);
    const int j = i + passo;
    if (j < 0 || j >= raiz->childCount() || j >= d->GetNumBlocos() || i >= d->GetNumBlocos())
        return;
    // A build reads the blocks in this order.
    const Pedido pedido = projeto_->Licenciar(Ato::Ordenar);
    // A refusal leaves diagram and tree as they were. The licence is asked for after the range
    // checks, so an impossible move does not reach the gate.
    if (!pedido)
        return;
    d->TrocarBlocos(*pedido, d->GetBloco(i), d->GetBloco(j));
    // The nodes stay where they are and only exchange texts. Both are built anew, as each text
    // starts with its position.
    raiz->child(i)->setText(0, TextoBloco(*d, i));
    raiz->child(j)->setText(0, TextoBloco(*d, j));
    // The selection follows the moved block.
    vt->setCurrentItem(raiz->child(j));
    // Changing the current item has just run vtChange, which opens the diagram's window; the focus
    // goes back to the tree for the next move.
    vt->setFocus();
    d->SetModificado(true);
}
