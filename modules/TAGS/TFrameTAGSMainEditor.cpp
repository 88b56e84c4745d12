/*
 * Shows a module window with two tabs: a sortable list of the project's tags, and the payload
 * repository with a preview and buttons to create, change and remove entries. The tag list is
 * filled once, in the constructor, while the payload list is read again whenever its tab is
 * opened. The selected row drives the preview through MostrarSelecionado, and the button actions
 * work on that same row. Every repository failure reaches the user through Falha or the label
 * above the preview.
 */
#include "TFrameTAGSMainEditor.h"

#include <QFont>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "EditTexto.h"
#include "ModuloTAGS.h"
#include "RotuloMotivo.h"
#include "ServicoMensagens.h"
#include "TformAlterarPayload.h"

namespace tags {

namespace {

// Sorting compares texts ordinally without regard to case: the same order on every machine.
class LinhaTag : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // The tree calls this for each comparison, so the column comes from its current sort column;
    // an item outside a tree compares by column 0.
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int coluna = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return text(coluna).compare(outra.text(coluna), Qt::CaseInsensitive) < 0;
    }
};

// Only a null value, an absent parameter, becomes "Erro"; a name that is present but empty stays
// blank.
QString OuErro(const QString& valor) {
    return valor.isNull() ? QStringLiteral("Erro") : valor;
}

} // namespace

TFrameTAGSMainEditor::TFrameTAGSMainEditor(const ListaBlocosModulo& blocos, QWidget* dono,
                                           payload::RepositorioPayload repositorio)
    : QWidget(dono), repositorio_(std::move(repositorio)) {
    setObjectName(QStringLiteral("TFrameTAGSMainEditor"));
    resize(873, 429);
    paginas_ = new QTabWidget(this);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(paginas_);

    vtTags_ = new QTreeWidget;
    vtTags_->setObjectName(QStringLiteral("vtTags"));
    vtTags_->setHeaderLabels({QStringLiteral("Diagrama"), QStringLiteral("Tag"), QStringLiteral("Tipo")});
    vtTags_->setRootIsDecorated(false);
    vtTags_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vtTags_->setUniformRowHeights(true);
    vtTags_->setColumnWidth(0, 150);
    vtTags_->setColumnWidth(1, 150);
    vtTags_->setColumnWidth(2, 100);
    vtTags_->header()->setSectionsMovable(true);
    vtTags_->setAlternatingRowColors(true);
    QPalette cores = vtTags_->palette();
    // Base and AlternateBase are the two colours that alternating rows switch between.
    cores.setColor(QPalette::Base, QColor(0xC0, 0xDC, 0xC0));
    cores.setColor(QPalette::AlternateBase, QColor(0xFF, 0xFB, 0xF0));
    vtTags_->setPalette(cores);
    vtTags_->setStyleSheet(
        QStringLiteral("QTreeView::item { height: 20px; border-bottom: 1px solid #d0d0d0; }"));
    // Each row belongs to the tree it is built with and holds copies of the texts, so a later
    // change to a block does not show here. The type is the library's value, the name the block's
    // own.
    for (LeituraEscritaModuloGenerica* bloco : blocos.itens)
        new LinhaTag(vtTags_, {bloco->GetNomeDiagrama(), OuErro(Valor(*bloco, "name")),
                               OuErro(Valor(*bloco, "type", true))});
    // Sortable by a click on a header; shown first in the project's order.
    vtTags_->header()->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, so section -1 has to be set before
    // this line to keep the project's order.
    vtTags_->setSortingEnabled(true);
    paginas_->addTab(vtTags_, QStringLiteral("TAGs"));

    auto* payloads = new QWidget;
    listaPayloads_ = new QListWidget;
    listaPayloads_->setObjectName(QStringLiteral("listaPayloads"));
    listaPayloads_->setFixedWidth(257);
    listaPayloads_->setSortingEnabled(true);
    motivoPayload_ = payload::RotuloMotivo();
    payloadData_ = new widgets::EditTexto;
    payloadData_->setObjectName(QStringLiteral("payloadData"));
    payloadData_->setReadOnly(true);
    payloadData_->setFont(QFont(QStringLiteral("Liberation Mono"), 11));
    // Builds a button, names it so it can be found with findChild, and ties its click to a member
    // function.
    auto botao = [&](const char* nome, const QString& texto, void (TFrameTAGSMainEditor::*acao)()) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(botao("btnNovo", QStringLiteral("Novo..."), &TFrameTAGSMainEditor::Novo));
    botoes->addWidget(botao("btnAlterar", QStringLiteral("Alterar..."), &TFrameTAGSMainEditor::Alterar));
    botoes->addWidget(botao("btnRemover", QStringLiteral("Remover"), &TFrameTAGSMainEditor::Remover));
    botoes->addStretch();
    auto* previa = new QVBoxLayout;
    previa->addWidget(motivoPayload_);
    previa->addWidget(payloadData_, 1);
    auto* l = new QHBoxLayout(payloads);
    l->addWidget(listaPayloads_);
    l->addLayout(previa, 1);
    l->addLayout(botoes);
    paginas_->addTab(payloads, QStringLiteral("PAYLOADs"));
    connect(listaPayloads_, &QListWidget::currentRowChanged, this, &TFrameTAGSMainEditor::MostrarSelecionado);
    // The index follows the order of the addTab calls: 0 is TAGs, 1 is PAYLOADs. Moving or
    // inserting a tab means changing this number.
    connect(paginas_, &QTabWidget::currentChanged, this, [this](int pagina) {
        if (pagina == 1)
            AtualizarPayloads();
    });
}

void TFrameTAGSMainEditor::AtualizarPayloads() {
    listaPayloads_->clear();
    listaPayloads_->addItems(repositorio_.Listar());
    // The list sorts itself, so row 0 is the first name in order and not the entry just created;
    // an empty list selects nothing.
    listaPayloads_->setCurrentRow(listaPayloads_->count() > 0 ? 0 : -1);
    // Called directly because choosing row -1 in an empty list changes no row and emits no signal,
    // yet the old preview must go.
    MostrarSelecionado();
}

void TFrameTAGSMainEditor::MostrarSelecionado() {
    // Everything is cleared first, so with no selection the page stays blank, and text and reason
    // are not shown together.
    payloadData_->clear();
    motivoPayload_->clear();
    motivoPayload_->hide();
    QListWidgetItem* item = listaPayloads_->currentItem();
    if (item == nullptr)
        return;
    // An entry that cannot be read shows why in place of its text: an empty preview would pass
    // for an empty payload.
    QString texto;
    QString erro;
    if (repositorio_.Carregar(item->text(), texto, &erro)) {
        // Linhas splits the stored text into lines, which are joined with the plain newline the
        // editor uses.
        payloadData_->setPlainText(payload::RepositorioPayload::Linhas(texto).join(u'\n'));
    } else {
        motivoPayload_->setText(erro);
        motivoPayload_->show();
    }
}

void TFrameTAGSMainEditor::Falha(const QString& motivo) {
    kit::MostrarMensagem(this, kit::Icone::Erro, QStringLiteral("PAYLOADs"), motivo);
}

void TFrameTAGSMainEditor::Novo() {
    TformAlterarPayload dialogo(this);
    if (dialogo.exec() != TformAlterarPayload::kSalvar)
        return;
    QString erro;
    if (!repositorio_.Salvar(dialogo.Nome(), dialogo.Texto(), &erro))
        Falha(erro);
    // Runs after a failed save as well, so the list shows what the repository holds now.
    AtualizarPayloads();
}

void TFrameTAGSMainEditor::Alterar() {
    QListWidgetItem* item = listaPayloads_->currentItem();
    if (item == nullptr)
        return;
    const QString nome = item->text();
    QString texto;
    QString erro;
    // Links the read to the save: Carregar receives it with the text, and Salvar gets it back to
    // compare with the file then at that name.
    struct stat lido {};
    // Only what was read is edited: an entry that cannot be read is said, never replaced by an
    // edit of nothing.
    if (!repositorio_.Carregar(nome, texto, &erro, &lido)) {
        Falha(erro);
        // Brings the preview in line with the failure, since the entry may have been readable when
        // it was selected.
        MostrarSelecionado();
        return;
    }
    TformAlterarPayload dialogo(this, nome, texto);
    if (dialogo.exec() != TformAlterarPayload::kSalvar)
        return;
    // Replaced in one step, and only while the name still holds the file read: the old text stays
    // whole when the new one cannot be written.
    if (!repositorio_.Salvar(nome, dialogo.Texto(), &erro, &lido))
        Falha(erro);
    // Reads the file again after success or failure, so a refused save shows what the file holds
    // now and not the rejected edit. The list is not rebuilt, so the selection stays.
    MostrarSelecionado();
}

void TFrameTAGSMainEditor::Remover() {
    QListWidgetItem* item = listaPayloads_->currentItem();
    if (item == nullptr)
        return;
    QString erro;
    if (!repositorio_.Remover(item->text(), &erro)) {
        // The entry stays listed and selected after a failed removal; only a successful one
        // rebuilds the list and returns to its first row.
        Falha(erro);
        return;
    }
    AtualizarPayloads();
}

} // namespace tags
