/*
 * Shows a block's stored points as rows and writes them back as one text when the page is applied.
 * The constructor fills the tree from "values"; after that the rows are the only working copy, and
 * the block isn't touched until Aplicar. Add gets its pair through pedirPar and places it by the
 * rules in ModuloLINT, while Remove takes out the current row.
 */
#include "TFrameLINTPropertyEditor.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "LeituraEscritaModuloGenerica.h"
#include "ModuloLINT.h"
#include "TformEdit.h"

namespace lint {

namespace {

// A line without "=" is kept, whole, in the IN column with an empty OUT, so the user can see and
// remove it. The returned item has no owner until it is inserted in the tree.
QTreeWidgetItem* Linha(const QString& linha) {
    const qsizetype igual = linha.indexOf(u'=');
    return new QTreeWidgetItem(
        QStringList{igual < 0 ? linha : linha.left(igual), igual < 0 ? QString() : linha.mid(igual + 1)});
}

} // namespace

TFrameLINTPropertyEditor::TFrameLINTPropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : TFrameModuloGenerico(dono), bloco_(bloco) {
    ListaValores = new QTreeWidget(this);
    ListaValores->setObjectName(QStringLiteral("ListaValores"));
    ListaValores->setHeaderLabels({QStringLiteral("IN"), QStringLiteral("OUT")});
    ListaValores->setRootIsDecorated(false);
    ListaValores->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListaValores->setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows can't be edited in place, so a changed IN can't break the ascending order that
    // inserting relies on.
    ListaValores->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListaValores->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* adicionar = new QPushButton(QStringLiteral("Add"), this);
    adicionar->setObjectName(QStringLiteral("BitBtn1"));
    auto* remover = new QPushButton(QStringLiteral("Remove"), this);
    remover->setObjectName(QStringLiteral("BitBtn2"));
    connect(adicionar, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    connect(remover, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListaValores);
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(adicionar);
    botoes->addWidget(remover);
    botoes->addStretch();
    layout->addLayout(botoes);

    QString valores;
    bloco_->GetValorParamModulo(QStringLiteral("lint"), QStringLiteral("values"), valores);
    for (const QString& l : LinhasPontos(valores))
        ListaValores->addTopLevelItem(Linha(l));

    // The default runs the modal pair dialog and leaves in and out untouched on Cancel.
    pedirPar = [this](QString& in, QString& out) {
        TformEdit dialogo(this);
        if (dialogo.exec() != QDialog::Accepted)
            return false;
        in = dialogo.TextoIN();
        out = dialogo.TextoOUT();
        return true;
    };
}

QStringList TFrameLINTPropertyEditor::Linhas() const {
    QStringList linhas;
    for (int i = 0; i < ListaValores->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListaValores->topLevelItem(i);
        linhas.append(item->text(0) + u'=' + item->text(1));
    }
    return linhas;
}

void TFrameLINTPropertyEditor::BitBtn1Click() {
    QString in, out;
    // Calling an empty std::function would throw, so an unset pedirPar is treated like a cancelled
    // dialog.
    if (!pedirPar || !pedirPar(in, out))
        return;
    const QString linha = in + u'=' + out;
    ListaValores->insertTopLevelItem(PosicaoNovoPonto(Linhas(), in), Linha(linha));
}

void TFrameLINTPropertyEditor::BitBtn2Click() {
    QTreeWidgetItem* item = ListaValores->currentItem();
    // takeTopLevelItem only detaches the row and hands over its ownership, so it must be deleted
    // here.
    if (item != nullptr)
        delete ListaValores->takeTopLevelItem(ListaValores->indexOfTopLevelItem(item));
}

bool TFrameLINTPropertyEditor::Aplicar() {
    QString texto;
    // Each row ends in a line break, the last one included, and no rows give an empty text, the
    // same as a new block has. Points aren't checked here; Compilar refuses the bad ones.
    for (const QString& l : Linhas())
        texto += l + QStringLiteral("\r\n");
    bloco_->SetValorParamModulo(QStringLiteral("lint"), QStringLiteral("values"), texto);
    return true;
}

} // namespace lint
