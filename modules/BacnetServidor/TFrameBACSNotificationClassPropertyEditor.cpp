/*
 * Builds the page for one notification class block, loads it from the block's module parameters
 * and writes it back on apply. Each row of the destination tree matches the entry of linhas_ at
 * the same index, so one row number serves for both and every change has to touch both. Carregar
 * fills the widgets and rows; after that the buttons and the destination dialog change only what
 * is in memory. The block is written in Aplicar alone, once all its checks have passed. A stored
 * destination that did not read keeps its text in its row and holds back applying.
 */
#include "TFrameBACSNotificationClassPropertyEditor.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "KyBacnetDestination.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloBACS.h"
#include "NumerosModulo.h"
#include "TFrameBACSPropertyEditor.h"
#include "TformBacnetDestinationEditor.h"

namespace bacs {

namespace {

// Returns the pointer it was given, with its own type, so a widget can be created, named and
// assigned in one expression.
template <typename W> W* Nomeado(W* w, const QString& nome) {
    w->setObjectName(nome);
    return w;
}

// Both arrays run in the same transition order as editPriority_ and checkACK_: index 0 is
// to-offnormal, 1 to-fault and 2 to-normal. Index 2 therefore ties priority3 and ack_tonormal to
// the third row of the form, and reordering one array alone would mix up the transitions.
const char* const kPrioridades[] = {"priority1", "priority2", "priority3"};
const char* const kAcks[] = {"ack_tooffnormal", "ack_tofault", "ack_tonormal"};

} // namespace

// Defined here, where KyBacnetDestination is a complete type: destroying linhas_ deletes
// destinations through unique_ptr, and the header only forward declares the class.
TFrameBACSNotificationClassPropertyEditor::~TFrameBACSNotificationClassPropertyEditor() = default;

// Creates widgets and connections but reads nothing from the block; the values arrive in Carregar.
// Widgets made without a parent get one when their layout takes them in, so Qt deletes them with
// the page.
TFrameBACSNotificationClassPropertyEditor::TFrameBACSNotificationClassPropertyEditor(
    LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrameBACSNotificationClassPropertyEditor"));
    resize(552, 441);
    auto* paginas = Nomeado(new QTabWidget, QStringLiteral("PageControl1"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(paginas);
    auto* tab = Nomeado(new QWidget, QStringLiteral("tabObject"));
    paginas->addTab(tab, QStringLiteral("Object"));
    auto* lt = new QVBoxLayout(tab);

    auto* basicos = Nomeado(new QGroupBox(QStringLiteral("  Básicos  ")), QStringLiteral("GroupBox2"));
    auto* gb = new QGridLayout(basicos);
    editInstance_ = Nomeado(new QLineEdit(QStringLiteral("1")), QStringLiteral("editInstance"));
    editInstance_->setAlignment(Qt::AlignCenter);
    editName_ = Nomeado(new QLineEdit, QStringLiteral("editName"));
    editDescription_ = Nomeado(new QLineEdit, QStringLiteral("editDescription"));
    gb->addWidget(new QLabel(QStringLiteral("Instância:")), 0, 0);
    gb->addWidget(editInstance_, 0, 1);
    gb->addWidget(new QLabel(QStringLiteral("Nome:")), 1, 0);
    gb->addWidget(editName_, 1, 1);
    gb->addWidget(new QLabel(QStringLiteral("Descrição:")), 2, 0);
    gb->addWidget(editDescription_, 2, 1);
    lt->addWidget(basicos);

    auto* prioridades = Nomeado(new QGroupBox(QStringLiteral("  Network priority  / ACK required")),
                                QStringLiteral("GroupBox3"));
    auto* gp = new QGridLayout(prioridades);
    const char* const rotulos[] = {"To-Offnormal:", "To-Fault:", "To-Normal:"};
    const char* const sufixos[] = {"Offnormal", "Fault", "Normal"};
    // Row i of the grid is transition i, the same index the parameter name arrays use when loading
    // and applying.
    for (int i = 0; i < 3; ++i) {
        const QString s = QString::fromLatin1(sufixos[i]);
        editPriority_[i] = Nomeado(new QLineEdit, "editPriority" + s);
        editPriority_[i]->setAlignment(Qt::AlignCenter);
        checkACK_[i] = Nomeado(new QCheckBox(QStringLiteral("ACK required")), "checkACK" + s);
        gp->addWidget(new QLabel(QString::fromLatin1(rotulos[i])), i, 0);
        gp->addWidget(editPriority_[i], i, 1);
        gp->addWidget(checkACK_[i], i, 2);
    }
    lt->addWidget(prioridades);

    auto* destinos = Nomeado(new QGroupBox(QStringLiteral("  Destination  ")), QStringLiteral("GroupBox1"));
    auto* ld = new QHBoxLayout(destinos);
    listDestination_ = Nomeado(new QTreeWidget, QStringLiteral("listDestination"));
    listDestination_->setRootIsDecorated(false);
    listDestination_->setSelectionBehavior(QAbstractItemView::SelectRows);
    listDestination_->setHeaderLabels({QStringLiteral("Valid days"), QStringLiteral("From"),
                                       QStringLiteral("To"), QStringLiteral("Recipient"),
                                       QStringLiteral("Process ID"), QStringLiteral("Confirmed"),
                                       QStringLiteral("Transitions")});
    // Column 0 keeps the default alignment; AdicionarItemDestino repeats this pattern for the
    // cells of each row.
    for (int c = 1; c < 7; ++c)
        listDestination_->headerItem()->setTextAlignment(c, Qt::AlignCenter);
    listDestination_->setColumnWidth(0, 60);
    listDestination_->setColumnWidth(3, 150);
    listDestination_->setColumnWidth(6, 60);
    ld->addWidget(listDestination_);
    auto* botoes = new QVBoxLayout;
    btnAddDestination_ = Nomeado(new QPushButton(QStringLiteral("+")), QStringLiteral("btnAddDestination"));
    btnRemoveDestination_ =
        Nomeado(new QPushButton(QStringLiteral("-")), QStringLiteral("btnRemoveDestination"));
    btnEditDestination_ =
        Nomeado(new QPushButton(QStringLiteral("...")), QStringLiteral("btnEditDestination"));
    for (QPushButton* b : {btnAddDestination_, btnRemoveDestination_, btnEditDestination_}) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
        b->setFixedWidth(28);
        botoes->addWidget(b);
    }
    botoes->addStretch();
    ld->addLayout(botoes);
    // The stretch factor gives spare height to the destination list, while the two groups above
    // keep their natural size.
    lt->addWidget(destinos, 1);

    connect(btnAddDestination_, &QPushButton::clicked, this, [this] { btnAddDestinationClick(); });
    connect(btnRemoveDestination_, &QPushButton::clicked, this, [this] { btnRemoveDestinationClick(); });
    connect(btnEditDestination_, &QPushButton::clicked, this, [this] { btnEditDestinationClick(); });
    // Double-clicking a row takes the same path as the edit button, which works on the selected
    // row.
    connect(listDestination_, &QTreeWidget::itemDoubleClicked, this, [this] { btnEditDestinationClick(); });
    connect(listDestination_, &QTreeWidget::itemSelectionChanged, this, [this] { AtualizarBotoes(); });
}

// The instance, name, priority and tick fields are already filled when a bad count makes this
// return false, so a failed load leaves a half-filled page.
bool TFrameBACSNotificationClassPropertyEditor::Carregar() {
    const QString m = QString::fromLatin1(kId);
    // Starts from an empty string, so a parameter for which the block sets nothing shows as an
    // empty field.
    const auto ler = [&](const QString& nome) {
        QString v;
        bloco_->GetValorParamModulo(m, nome, v);
        return v;
    };
    editInstance_->setText(ler(QStringLiteral("instance")));
    editName_->setText(ler(QStringLiteral("name")));
    editDescription_->setText(ler(QStringLiteral("description")));
    for (int i = 0; i < 3; ++i) {
        editPriority_[i]->setText(ler(QString::fromLatin1(kPrioridades[i])));
        // Only the exact text "true" ticks the box; an empty value or "TRUE" leaves it clear.
        checkACK_[i]->setChecked(ler(QString::fromLatin1(kAcks[i])) == QLatin1String("true"));
    }
    qint64 n;
    // Checked before the list is cleared and before the loop, which it bounds: no more than
    // kDestinosMaximo rows are ever loaded.
    if (!kit::TextoParaInteiroEntre(ler(QStringLiteral("destination_count")), 0, kDestinosMaximo, n))
        return false;
    listDestination_->clear();
    linhas_.clear();
    for (int i = 0; i < n; ++i) {
        // Parameter names count from 0, so a count of 2 reads destination0 and destination1.
        const QString texto = ler(QStringLiteral("destination%1").arg(i));
        auto d = std::make_unique<KyBacnetDestination>();
        // A text that parses but that the dialog could not show counts as unread too. The stored
        // text is then passed along for the row to display.
        const bool lido = d->LerTexto(texto) && TformBacnetDestinationEditor::PodeEditar(*d);
        AdicionarItemDestino(d.release(), lido ? QString() : texto);
    }
    AtualizarBotoes();
    return true;
}

void TFrameBACSNotificationClassPropertyEditor::AdicionarItemDestino(KyBacnetDestination* destino,
                                                                     const QString& textoIlegivel) {
    // The entry goes into linhas_ before the tree item exists, because AtualizarItensDestino
    // indexes linhas_ for every item it finds in the tree.
    linhas_.push_back({std::unique_ptr<KyBacnetDestination>(destino), textoIlegivel});
    auto* item = new QTreeWidgetItem(listDestination_);
    for (int c = 1; c < 7; ++c)
        item->setTextAlignment(c, Qt::AlignCenter);
    AtualizarItensDestino();
    AtualizarBotoes();
}

// Redraws all rows rather than one, since the message for an unread row contains its index and
// removing a row shifts those after it.
void TFrameBACSNotificationClassPropertyEditor::AtualizarItensDestino() {
    for (int i = 0; i < listDestination_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = listDestination_->topLevelItem(i);
        const Linha& l = linhas_[static_cast<std::size_t>(i)];
        if (!l.textoIlegivel.isEmpty()) {
            // Shown as stored and marked: applying refuses it until it is edited or removed.
            item->setText(0, l.textoIlegivel);
            for (int c = 1; c < 7; ++c)
                item->setText(c, QString());
            for (int c = 0; c < 7; ++c)
                item->setForeground(c, Qt::red);
            item->setToolTip(0, MensagemIlegivel(i));
            continue;
        }
        const KyBacnetDestination& d = *l.destino;
        const QStringList t = {d.GetTextoDias(),      d.GetTextoDe(),
                               d.GetTextoAte(),       d.recipient.GetTextoExibicao(),
                               d.GetTextoProcesso(),  d.GetTextoConfirmado(),
                               d.GetTextoTransicoes()};
        for (int c = 0; c < 7; ++c) {
            item->setText(c, t[c]);
            // An empty QVariant removes the red set while the row was unread, so the cell falls
            // back to the normal palette colour after an edit.
            item->setData(c, Qt::ForegroundRole, QVariant());
        }
        item->setToolTip(0, QString());
    }
}

// The number counts from 0 like the parameter names, so row 1 is destination1. The stored text is
// filled in last, so a % sequence inside it is not taken for a placeholder.
QString TFrameBACSNotificationClassPropertyEditor::MensagemIlegivel(int linha) const {
    return QStringLiteral("O destino %1 não pôde ser lido: '%2'")
        .arg(linha)
        .arg(linhas_[static_cast<std::size_t>(linha)].textoIlegivel);
}

int TFrameBACSNotificationClassPropertyEditor::LinhaSelecionada() const {
    QTreeWidgetItem* item = listDestination_->currentItem();
    // An item can stay current after it has been deselected, so both are tested. The result is -1
    // when there is nothing to act on.
    return item != nullptr && item->isSelected() ? listDestination_->indexOfTopLevelItem(item) : -1;
}

// Has to run after each change to linhas_ or to the selection. The edit button stays enabled, and
// its handler returns by itself when no row is selected.
void TFrameBACSNotificationClassPropertyEditor::AtualizarBotoes() {
    btnAddDestination_->setEnabled(static_cast<int>(linhas_.size()) < kDestinosMaximo);
    btnRemoveDestination_->setEnabled(LinhaSelecionada() >= 0);
}

void TFrameBACSNotificationClassPropertyEditor::btnAddDestinationClick() {
    if (static_cast<int>(linhas_.size()) >= kDestinosMaximo)
        return;
    auto d = std::make_unique<KyBacnetDestination>();
    AdicionarItemDestino(d.release());
    // Selects the new last row, so the edit button acts on it straight away.
    listDestination_->setCurrentItem(
        listDestination_->topLevelItem(listDestination_->topLevelItemCount() - 1));
}

void TFrameBACSNotificationClassPropertyEditor::btnRemoveDestinationClick() {
    const int i = LinhaSelecionada();
    if (i < 0)
        return;
    // takeTopLevelItem only detaches the item, so it is deleted here. The matching entry must be
    // erased before the redraw: with rows 0, 1 and 2, removing row 1 turns row 2 into row 1 in
    // both places.
    delete listDestination_->takeTopLevelItem(i);
    linhas_.erase(linhas_.begin() + i);
    AtualizarItensDestino();
    AtualizarBotoes();
}

void TFrameBACSNotificationClassPropertyEditor::btnEditDestinationClick() {
    const int i = LinhaSelecionada();
    if (i < 0)
        return;
    Linha& l = linhas_[static_cast<std::size_t>(i)];
    // The dialog opens only on a destination it can show; otherwise the warning names the row and
    // the row stays as it is.
    if (!TformBacnetDestinationEditor::PodeEditar(*l.destino)) {
        TFrameBACSPropertyEditor::Avisar(this, MensagemIlegivel(i));
        return;
    }
    // The dialog works on the row's own object through a plain pointer; the row goes on owning it.
    TformBacnetDestinationEditor dialogo(this, l.destino.get());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    // Saved in the dialog: what it shows is what the row now holds.
    l.textoIlegivel.clear();
    AtualizarItensDestino();
}

// All checks come before the first write, so a refused page leaves the block untouched. Each
// failed check shows its own message and ends the attempt, so the user sees one problem at a time.
bool TFrameBACSNotificationClassPropertyEditor::Aplicar() {
    if (!TFrameBACSPropertyEditor::ValidarFaixaInteiro(this, editInstance_->text(), 1, 15,
                                                       QStringLiteral("Instância")))
        return false;
    if (TFrameBACSPropertyEditor::NomeVazio(editName_->text())) {
        TFrameBACSPropertyEditor::Avisar(this, QStringLiteral("Objeto deve ter um nome válido!"));
        return false;
    }
    const char* const transicoes[] = {"To-Offnormal", "To-Fault", "To-Normal"};
    for (int i = 0; i < 3; ++i)
        if (!TFrameBACSPropertyEditor::ValidarFaixaInteiro(this, editPriority_[i]->text(), 0, 255,
                                                           QStringLiteral("Prioridade ") +
                                                               QString::fromLatin1(transicoes[i])))
            return false;
    if (linhas_.empty()) {
        TFrameBACSPropertyEditor::Avisar(this, QStringLiteral("É necessário configurar ao menos um destino"));
        return false;
    }
    // A row still holding unread text stops the apply, because writing it would replace the stored
    // text with whatever its object contains.
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        if (!linhas_[i].textoIlegivel.isEmpty()) {
            TFrameBACSPropertyEditor::Avisar(this, MensagemIlegivel(static_cast<int>(i)));
            return false;
        }
    const QString m = QString::fromLatin1(kId);
    const auto por = [&](const QString& nome, const QString& valor) {
        bloco_->SetValorParamModulo(m, nome, valor);
    };
    por(QStringLiteral("instance"), editInstance_->text());
    por(QStringLiteral("name"), editName_->text());
    por(QStringLiteral("description"), editDescription_->text());
    for (int i = 0; i < 3; ++i)
        por(QString::fromLatin1(kPrioridades[i]), editPriority_[i]->text());
    for (int i = 0; i < 3; ++i)
        por(QString::fromLatin1(kAcks[i]),
            checkACK_[i]->isChecked() ? QStringLiteral("true") : QStringLiteral("false"));
    // The count tells Carregar how many destinationN parameters to read back, so it has to match
    // the rows written below.
    por(QStringLiteral("destination_count"), QString::number(linhas_.size()));
    // Each row in the one text form a destination has, whatever letter case the block held it in.
    for (std::size_t i = 0; i < linhas_.size(); ++i)
        por(QStringLiteral("destination%1").arg(i), linhas_[i].destino->GetTexto());
    return true;
}

} // namespace bacs
