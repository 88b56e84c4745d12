/*
 * Shows the object blocks as a sortable tree, edits one through a modal page and writes the MIB
 * text to a chosen file. Each row keeps a pointer to its block, so a double-click finds what to
 * edit without searching the list. An accepted edit rebuilds the whole tree before the owner is
 * notified, which destroys the rows, so no item pointer may be kept across a reload. The list of
 * blocks and the receiver of notices may both be null. The file choice and the opened dialog go
 * through replaceable functions.
 */
#include "TFrameSNMSMainEditor.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "GeradorMIB.h"
#include "ModuloSNMS.h"
#include "NumerosModulo.h"
#include "PaginaEmDialogo.h"
#include "ServicoMensagens.h"
#include "TFrameSNMSPropertyEditor.h"

namespace snms {

namespace {

// Serves both as the text of a cell without a value and as the mark Carregar compares with to
// paint that cell red.
const QString kErro = QStringLiteral("Erro");

// Column 0 orders by number, 1 and 2 by text without case, 3 not at all.
class Linha : public QTreeWidgetItem {
public:
    explicit Linha(LeituraEscritaModuloGenerica* b) : bloco(b) {}
    bool operator<(const QTreeWidgetItem& outra) const override {
        // An item outside a tree has no sort column to ask for, so it is compared by identifier.
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        // Compared as text, "10" would come before "9"; as numbers 9 comes first.
        if (c == 0) {
            qint64 a = 0;
            qint64 b = 0;
            kit::TextoParaInteiro(text(0), a);
            kit::TextoParaInteiro(outra.text(0), b);
            return a < b;
        }
        // With false for every pair, all descriptions count as equal to the sort.
        if (c == 3)
            return false;
        return text(c).toLower().localeAwareCompare(outra.text(c).toLower()) < 0;
    }
    LeituraEscritaModuloGenerica* bloco;
};

} // namespace

TFrameSNMSMainEditor::TFrameSNMSMainEditor(ListaBlocosModulo* blocos, QWidget* dono,
                                           NotificacaoModulo* aoModificar)
    : TFrameModuloGenerico(dono), blocos_(blocos), aoModificar_(aoModificar) {
    setObjectName(QStringLiteral("TFrameSNMSMainEditor"));
    resize(983, 413);
    vt_ = new QTreeWidget;
    vt_->setObjectName(QStringLiteral("vt"));
    vt_->setRootIsDecorated(false);
    vt_->setHeaderLabels({QStringLiteral("Object ID"), QStringLiteral("Tipo"), QStringLiteral("Nome"),
                          QStringLiteral("Descrição")});
    vt_->setColumnWidth(0, 100);
    vt_->setColumnWidth(1, 80);
    vt_->setColumnWidth(2, 100);
    // Sorting is on before any row exists, so each load comes out in the order of the current
    // column, at first by rising identifier.
    vt_->setSortingEnabled(true);
    vt_->sortByColumn(0, Qt::AscendingOrder);
    vt_->setAlternatingRowColors(false);
    auto* gerar = new QPushButton(QStringLiteral("Gerar MIB..."));
    gerar->setObjectName(QStringLiteral("btnGerarMIB"));
    auto* imprimir = new QPushButton(QStringLiteral("Imprimir"));
    auto* exportar = new QPushButton(QStringLiteral("Exportar..."));
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(gerar);
    botoes->addStretch();
    botoes->addWidget(imprimir);
    botoes->addWidget(exportar);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(vt_);
    coluna->addLayout(botoes);
    connect(gerar, &QPushButton::clicked, this, [this] { GerarMIB(); });
    connect(vt_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { EditarLinha(i); });
    // AcceptSave lets the user name a file that does not exist yet. A cancelled dialog gives an
    // empty path, which GerarMIB takes as a reason to stop quietly.
    escolherArquivo = [this] {
        QFileDialog d(this, QString(), QString(), QStringLiteral("Arquivos MIB (*.mib)"));
        d.setAcceptMode(QFileDialog::AcceptSave);
        return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                             : QString();
    };
    // Comes last because it fills vt_, which must exist by then.
    Carregar();
}

void TFrameSNMSMainEditor::Carregar() {
    vt_->clear();
    const QColor verde(192, 220, 192);
    const QColor creme(255, 251, 240);
    if (blocos_ == nullptr)
        return;
    for (LeituraEscritaModuloGenerica* b : blocos_->itens) {
        const QString tipo = TipoDoBloco(*b);
        // The equipment block is no object: it has a page of its own and gets no row.
        if (tipo == QLatin1String("equip"))
            continue;
        auto* linha = new Linha(b);
        const TipoObjeto* t = TipoPorTexto(tipo);
        // Column 1 has no parameter name because its text comes from the type table; an unknown
        // type shows kErro there.
        const char* nomes[4] = {"OID", nullptr, "NAME", "DESCR"};
        for (int c = 0; c < 4; ++c) {
            // Starts true because column 1 does not call ValorModulo and would otherwise pass for
            // a missing value.
            bool achou = true;
            QString texto = c == 1 ? (t != nullptr ? QString::fromLatin1(t->rotulo) : kErro)
                                   : ValorModulo(*b, nomes[c], &achou);
            if (!achou)
                texto = kErro;
            linha->setText(c, texto);
            linha->setTextAlignment(c, c == 3 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
            if (texto == kErro)
                linha->setForeground(c, Qt::red);
        }
        vt_->addTopLevelItem(linha);
    }
    // Colours go by final position, known only once every row is in and sorted, hence a second
    // loop.
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        for (int c = 0; c < 4; ++c)
            vt_->topLevelItem(i)->setBackground(c, i % 2 == 0 ? verde : creme);
}

void TFrameSNMSMainEditor::EditarLinha(QTreeWidgetItem* item) {
    auto* linha = dynamic_cast<Linha*>(item);
    if (linha == nullptr)
        return;
    // Copied out of the row because Carregar deletes it, and the notice below still needs the
    // block.
    LeituraEscritaModuloGenerica* bloco = linha->bloco;
    kit::PaginaEmDialogo dialogo;
    dialogo.criarPagina = [bloco](QDialog* d) { return new TFrameSNMSPropertyEditor(bloco, d); };
    dialogo.tamanho = QSize(360, 290);
    dialogo.aoAbrir = aoAbrirDialogo;
    const std::optional<bool> aplicada = dialogo.Executar(parentWidget());
    if (!aplicada || !*aplicada)
        return;
    Carregar();
    if (aoModificar_ != nullptr)
        aoModificar_->Modificado(bloco->GetDiagrama());
}

void TFrameSNMSMainEditor::GerarMIB() {
    // Stands in for a null list, so that the generator reports the problem as it does for an empty
    // project.
    ListaBlocosModulo vazia;
    const ResultadoMIB r =
        snms::GerarMIB(blocos_ != nullptr ? *blocos_ : vazia, QDateTime::currentDateTimeUtc());
    if (!r.ok) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, QCoreApplication::applicationName(), r.erro);
        return;
    }
    const QString caminho = escolherArquivo ? escolherArquivo() : QString();
    if (caminho.isEmpty())
        return;
    if (!SalvarMIB(caminho, r.linhas))
        kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                             QStringLiteral("Não foi possível gravar o arquivo %1.").arg(caminho));
}

} // namespace snms
