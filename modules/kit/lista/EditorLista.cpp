/*
 * Shows a module's blocks as rows of a sortable table and lets a double click edit the block
 * behind a row. The Descricao given at construction supplies columns, cell texts, the editing page
 * and the print and spreadsheet settings. AtualizarLista rebuilds the rows from the block list,
 * and an accepted edit runs it again before reporting the change. Printing and export both read
 * the rows back from the table, so they follow the order on screen.
 */
#include "EditorLista.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "PaginaEmDialogo.h"
#include "ServicoMensagens.h"

namespace kit {

namespace {

// A cell whose whole text equals this is painted red.
const QString kErro = QStringLiteral("Erro");

} // namespace

// A row that remembers its block and sorts by the editor's column rules. It owns neither pointer,
// and both must stay valid while the row exists.
class EditorLista::Linha : public QTreeWidgetItem {
public:
    Linha(QTreeWidget* arvore, const EditorLista* e, LeituraEscritaModuloGenerica* b)
        : QTreeWidgetItem(arvore), editor(e), bloco(b) {}
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return editor->Menor(c, text(c), outra.text(c));
    }
    const EditorLista* editor;
    LeituraEscritaModuloGenerica* bloco;
};

// The block list and the notifier are kept as pointers, may be null and must otherwise outlive the
// editor. `textosLinha` has to be usable already, because the constructor ends by filling the
// table.
EditorLista::EditorLista(QWidget* dono, ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                         Descricao descricao)
    : TFrameModuloGenerico(dono), d_(std::move(descricao)), blocos_(blocos), aoModificar_(aoModificar) {
    setObjectName(d_.nomeObjeto);
    resize(d_.tamanho);
    vt_ = new QTreeWidget(this);
    vt_->setObjectName(QStringLiteral("vt"));
    vt_->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    vt_->setRootIsDecorated(false);
    vt_->setIndentation(0);
    vt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt_->setUniformRowHeights(true);
    vt_->setColumnCount(static_cast<int>(d_.colunas.size()));
    for (int c = 0; c < d_.colunas.size(); ++c) {
        vt_->headerItem()->setText(c, d_.colunas[c].titulo);
        vt_->headerItem()->setTextAlignment(c, d_.colunas[c].alinhamento);
        vt_->setColumnWidth(c, d_.colunas[c].largura);
    }
    vt_->header()->setSectionsMovable(true);
    // With an initial column Qt sorts the rows from the start and on header clicks. Without one
    // they keep the block list's order until a header click goes through Ordenar.
    if (d_.colunaInicial >= 0) {
        vt_->header()->setSortIndicatorShown(true);
        vt_->setSortingEnabled(true);
        vt_->sortByColumn(d_.colunaInicial, Qt::AscendingOrder);
    } else {
        vt_->header()->setSectionsClickable(true);
        vt_->header()->setSortIndicatorShown(false);
        // A click on the column already sorted ascending turns it descending; any other click
        // sorts ascending.
        connect(vt_->header(), &QHeaderView::sectionClicked, this, [this](int c) {
            Ordenar(c, c == colunaOrdem_ && ordem_ == Qt::AscendingOrder ? Qt::DescendingOrder
                                                                         : Qt::AscendingOrder);
        });
    }
    // Colours follow the rows' positions, so they are given again after every sort.
    connect(vt_->model(), &QAbstractItemModel::layoutChanged, this, [this] { Colorir(); });
    connect(vt_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { EditarLinha(i); });

    auto* btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    auto* btnExportar = new QPushButton(QStringLiteral("Exportar..."), this);
    btnExportar->setObjectName(QStringLiteral("btnExportar"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] {
        if (vt_->topLevelItemCount() == 0) {
            MostrarMensagem(this, Icone::Erro, QCoreApplication::applicationName(), d_.semLinhas);
            return;
        }
        Impressao().MostrarPrevia(this);
    });
    connect(btnExportar, &QPushButton::clicked, this,
            [this] { Planilha().Exportar(this, QStringLiteral("Dados exportados com sucesso.")); });

    botoes_ = new QHBoxLayout;
    botoes_->addStretch();
    botoes_->addWidget(btnImprimir);
    botoes_->addWidget(btnExportar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(vt_);
    coluna->addLayout(botoes_);
    AtualizarLista();
}

// The index grows with each call, so extra buttons stand in the order they were added.
void EditorLista::AdicionarBotao(QWidget* botao) {
    botoes_->insertWidget(botoesExtras_++, botao);
}

// A null row, or an item that is not a Linha, gives null.
LeituraEscritaModuloGenerica* EditorLista::Bloco(QTreeWidgetItem* linha) {
    auto* l = dynamic_cast<Linha*>(linha);
    return l != nullptr ? l->bloco : nullptr;
}

// A column outside the table, such as -1 for no sort column, makes no row smaller than another and
// so asks for no reordering.
bool EditorLista::Menor(int coluna, const QString& a, const QString& b) const {
    return coluna >= 0 && coluna < d_.colunas.size() && d_.colunas[coluna].Menor(a, b);
}

// Sorting is off during the filling, since with it on a row could move as soon as its text is set.
// Clearing deletes the old items, so pointers to rows are lost and checked boxes come back
// unchecked.
void EditorLista::AtualizarLista() {
    const bool mantida = vt_->isSortingEnabled();
    vt_->setSortingEnabled(false);
    vt_->clear();
    const int colunas = static_cast<int>(d_.colunas.size());
    if (blocos_ != nullptr) {
        // Null when the list's first entry is null, even if later blocks get rows; `textosLinha`
        // has to accept that.
        LeituraEscritaModuloGenerica* primeiro = blocos_->Count() > 0 ? blocos_->itens[0] : nullptr;
        for (LeituraEscritaModuloGenerica* b : blocos_->itens) {
            if (b == nullptr)
                continue;
            auto* linha = new Linha(vt_, this, b);
            const QStringList textos = d_.textosLinha(*b, primeiro);
            // Missing texts leave their cells blank, and texts beyond the last column are dropped.
            for (int c = 0; c < colunas && c < textos.size(); ++c) {
                linha->setText(c, textos[c]);
                linha->setTextAlignment(c, d_.colunas[c].alinhamento | Qt::AlignVCenter);
                if (textos[c] == kErro)
                    linha->setForeground(c, QColor(Qt::red));
            }
            if (d_.caixas) {
                linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
                linha->setCheckState(0, Qt::Unchecked);
            }
        }
    }
    // Turning sorting back on makes Qt sort the new rows at once by the header's current column.
    vt_->setSortingEnabled(mantida);
    // Once a column is chosen the rows stay sorted by it.
    if (!mantida && colunaOrdem_ >= 0)
        vt_->sortItems(colunaOrdem_, ordem_);
    // Rows left unsorted cause no layout change, so the colours are given here directly.
    Colorir();
}

// A column outside the table or with Ordem::Nenhuma changes nothing and answers false; otherwise
// the choice is remembered for the next rebuild.
bool EditorLista::Ordenar(int coluna, Qt::SortOrder ordem) {
    if (coluna < 0 || coluna >= d_.colunas.size() || d_.colunas[coluna].ordem == ColunaLista::Ordem::Nenhuma)
        return false;
    colunaOrdem_ = coluna;
    ordem_ = ordem;
    vt_->header()->setSortIndicatorShown(true);
    vt_->header()->setSortIndicator(coluna, ordem);
    vt_->sortItems(coluna, ordem);
    Colorir();
    return true;
}

void EditorLista::Colorir() {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        for (int c = 0; c < d_.colunas.size(); ++c)
            vt_->topLevelItem(i)->setBackground(c,
                                                i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
}

// Columns are read by their index, not their place on screen, so dragging a header does not alter
// what is printed or exported.
QList<QStringList> EditorLista::LinhasOrdenadas() const {
    QList<QStringList> linhas;
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QStringList l;
        for (int c = 0; c < d_.colunas.size(); ++c)
            l << vt_->topLevelItem(i)->text(c);
        linhas.append(l);
    }
    return linhas;
}

void EditorLista::Modificado(LeituraEscritaModuloGenerica* bloco) {
    if (aoModificar_ != nullptr)
        aoModificar_->Modificado(bloco->GetDiagrama());
}

// Answers false only on cancel: an edit whose page answered false when applied still has a value
// and counts as done.
bool EditorLista::EditarBloco(LeituraEscritaModuloGenerica* bloco) {
    PaginaEmDialogo dialogo;
    dialogo.criarPagina = [this, bloco](QDialog* d) { return d_.criarPagina(d, bloco); };
    dialogo.aplicarAoConfirmar = d_.aplicarAoConfirmar;
    dialogo.tamanho = d_.tamanhoDialogo;
    dialogo.alturaPagina = d_.alturaPagina;
    dialogo.aoAbrir = aoAbrirDialogo;
    return dialogo.Executar(parentWidget()).has_value();
}

void EditorLista::EditarLinha(QTreeWidgetItem* linha) {
    // The block is fetched before the rebuild, which destroys `linha`; the notification afterwards
    // needs it.
    LeituraEscritaModuloGenerica* bloco = Bloco(linha);
    if (bloco == nullptr || !EditarBloco(bloco))
        return;
    // The rows are rebuilt: the item is gone from here on.
    AtualizarLista();
    Modificado(bloco);
}

ListaImpressao EditorLista::Impressao() const {
    ListaImpressao lista;
    lista.titulo = d_.tituloImpressao;
    lista.colunas = d_.colunasImpressao;
    for (const QStringList& l : LinhasOrdenadas()) {
        QStringList impressa;
        // `camposImpressao` picks and orders the printed cells: {2, 0} prints the third column,
        // then the first. An index outside the row gives an empty cell.
        for (int c : d_.camposImpressao)
            impressa << l.value(c);
        lista.linhas.append(impressa);
    }
    return lista;
}

ExportaPlanilha EditorLista::Planilha() const {
    ExportaPlanilha planilha;
    planilha.titulo = d_.tituloPlanilha;
    for (int c = 0; c < d_.colunas.size(); ++c)
        planilha.cabecalhos << vt_->headerItem()->text(c);
    planilha.linhas = LinhasOrdenadas();
    planilha.larguraColuna = d_.larguraPlanilha;
    return planilha;
}

} // namespace kit
