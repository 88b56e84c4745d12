#include "TFrameBACCMainEditor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ExportaPlanilha.h"
#include "ListaImpressao.h"
#include "ModuloBACC.h"
#include "NumerosModulo.h"
#include "PaginaEmDialogo.h"
#include "ServicoMensagens.h"
#include "TFrameBACCPropertyEditor.h"

namespace bacc {

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kSecao = QStringLiteral("bacc");

class LinhaBACC : public QTreeWidgetItem {
public:
    LinhaBACC(QTreeWidget* arvore, LeituraEscritaModuloGenerica* b) : QTreeWidgetItem(arvore), bloco(b) {}
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return TFrameBACCMainEditor::Menor(c, text(c), outra.text(c));
    }
    LeituraEscritaModuloGenerica* bloco;
};

bool Numero(LeituraEscritaModuloGenerica& b, const char* nome, qint64& n) {
    QString v;
    return b.GetValorParamModulo(kSecao, QString::fromLatin1(nome), v) && kit::TextoParaInteiro(v, n);
}

} // namespace

bool TFrameBACCMainEditor::Menor(int coluna, const QString& a, const QString& b) {
    if (coluna == kColDeviceId) {
        qint64 x = -1, y = -1;
        if (!kit::TextoParaInteiro(a, x))
            x = -1;
        if (!kit::TextoParaInteiro(b, y))
            y = -1;
        return x < y;
    }
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QStringList TFrameBACCMainEditor::TextosLinha(LeituraEscritaModuloGenerica& b,
                                              LeituraEscritaModuloGenerica* primeiro) {
    QStringList t;
    for (int c = 0; c < kColunas; ++c)
        t << kErro;
    QString v;
    qint64 n = 0;
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("type"), v))
        t[kColTipo] = v == QLatin1String("read")    ? QStringLiteral("Leitura")
                      : v == QLatin1String("write") ? QStringLiteral("Escrita")
                                                    : kErro;
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), v))
        t[kColModo] = v.toUpper();
    if (Numero(b, "service", n))
        t[kColServico] = NomeServico(primeiro != nullptr ? primeiro : &b, n);
    if (Numero(b, "device_id", n))
        t[kColDeviceId] = QString::number(static_cast<std::int32_t>(static_cast<quint64>(n)));
    if (Numero(b, "object", n))
        t[kColObjeto] = TextoObjeto(static_cast<std::uint32_t>(static_cast<quint64>(n)));
    if (Numero(b, "property", n))
        t[kColPropriedade] = QString::number(n);
    t[kColDescricao] = b.GetValorParamModulo(kSecao, QStringLiteral("description"), v) ? v : QString();
    t[kColDiagrama] = b.GetNomeDiagrama();
    return t;
}

TFrameBACCMainEditor::TFrameBACCMainEditor(QWidget* dono, ListaBlocosModulo* blocos,
                                           NotificacaoModulo* aoModificar)
    : TFrameModuloGenerico(dono), blocos_(blocos), aoModificar_(aoModificar) {
    setObjectName(QStringLiteral("TFrameBACCMainEditor"));
    resize(1219, 339);
    vt_ = new QTreeWidget(this);
    vt_->setObjectName(QStringLiteral("vt"));
    vt_->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    vt_->setRootIsDecorated(false);
    vt_->setIndentation(0);
    vt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt_->setUniformRowHeights(true);
    vt_->setHeaderLabels({QStringLiteral("Diagrama"), QStringLiteral("Tipo"), QStringLiteral("Modo"),
                          QStringLiteral("Serviço"), QStringLiteral("Device ID"), QStringLiteral("Objeto"),
                          QStringLiteral("Propriedade"), QStringLiteral("Descrição")});
    const int larguras[] = {100, 100, 100, 150, 150, 250, 80, 279};
    for (int c = 0; c < kColunas; ++c) {
        vt_->setColumnWidth(c, larguras[c]);
        vt_->headerItem()->setTextAlignment(c, c == kColDescricao ? Qt::AlignLeft : Qt::AlignHCenter);
    }
    vt_->header()->setSectionsMovable(true);
    vt_->header()->setSortIndicatorShown(true);
    vt_->setSortingEnabled(true);
    vt_->sortByColumn(kColDiagrama, Qt::AscendingOrder);
    // Colours follow the rows' positions, so they are given again after every sort.
    connect(vt_->model(), &QAbstractItemModel::layoutChanged, this, [this] { Colorir(); });
    connect(vt_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { EditarLinha(i); });

    btnImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
    btnExportar_ = new QPushButton(QStringLiteral("Exportar..."), this);
    btnExportar_->setObjectName(QStringLiteral("btnExportar"));
    connect(btnImprimir_, &QPushButton::clicked, this, [this] { Imprimir(); });
    connect(btnExportar_, &QPushButton::clicked, this, [this] { Exportar(); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir_);
    botoes->addWidget(btnExportar_);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(vt_);
    coluna->addLayout(botoes);
    AtualizarLista();
}

void TFrameBACCMainEditor::AtualizarLista() {
    vt_->setSortingEnabled(false);
    vt_->clear();
    if (blocos_ != nullptr) {
        LeituraEscritaModuloGenerica* primeiro = blocos_->Count() > 0 ? blocos_->itens[0] : nullptr;
        for (LeituraEscritaModuloGenerica* b : blocos_->itens) {
            if (b == nullptr)
                continue;
            auto* linha = new LinhaBACC(vt_, b);
            const QStringList textos = TextosLinha(*b, primeiro);
            for (int c = 0; c < kColunas; ++c) {
                linha->setText(c, textos[c]);
                linha->setTextAlignment(c, (c == kColDescricao ? Qt::AlignLeft : Qt::AlignHCenter) |
                                               Qt::AlignVCenter);
                if (textos[c] == kErro)
                    linha->setForeground(c, QColor(Qt::red));
            }
        }
    }
    vt_->setSortingEnabled(true);
    Colorir();
}

void TFrameBACCMainEditor::Colorir() {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        for (int c = 0; c < kColunas; ++c)
            vt_->topLevelItem(i)->setBackground(c,
                                                i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
}

QList<QStringList> TFrameBACCMainEditor::LinhasOrdenadas() const {
    QList<QStringList> linhas;
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QStringList l;
        for (int c = 0; c < kColunas; ++c)
            l << vt_->topLevelItem(i)->text(c);
        linhas.append(l);
    }
    return linhas;
}

void TFrameBACCMainEditor::EditarLinha(QTreeWidgetItem* item) {
    auto* linha = dynamic_cast<LinhaBACC*>(item);
    if (linha == nullptr || linha->bloco == nullptr)
        return;
    LeituraEscritaModuloGenerica* bloco = linha->bloco;
    kit::PaginaEmDialogo dialogo;
    dialogo.criarPagina = [bloco](QDialog* d) { return new TFrameBACCPropertyEditor(d, bloco); };
    dialogo.aoAbrir = aoAbrirDialogo;
    // The page's answer is not looked at: the rows are read again either way.
    if (!dialogo.Executar(parentWidget()))
        return;
    AtualizarLista();
    if (aoModificar_ != nullptr)
        aoModificar_->Modificado(bloco->GetDiagrama());
}

void TFrameBACCMainEditor::Imprimir() {
    if (vt_->topLevelItemCount() == 0) {
        kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                             QStringLiteral("Não há ítens para serem impressos."));
        return;
    }
    Impressao().MostrarPrevia(this);
}

kit::ListaImpressao TFrameBACCMainEditor::Impressao() const {
    kit::ListaImpressao lista;
    lista.titulo = QStringLiteral("Tabela BACnet Client");
    lista.colunas = {{QStringLiteral("Tipo"), 1, Qt::AlignHCenter},
                     {QStringLiteral("Modo"), 1, Qt::AlignHCenter},
                     {QStringLiteral("Serviço"), 1.5, Qt::AlignHCenter},
                     {QStringLiteral("Device ID"), 1.2, Qt::AlignHCenter},
                     {QStringLiteral("Objeto"), 2.5, Qt::AlignHCenter},
                     {QStringLiteral("Propriedade"), 1, Qt::AlignHCenter},
                     {QStringLiteral("Descrição"), 3, Qt::AlignRight}};
    for (const QStringList& l : LinhasOrdenadas())
        lista.linhas.append(l.mid(kColTipo));
    return lista;
}

void TFrameBACCMainEditor::Exportar() {
    Planilha().Exportar(this, QStringLiteral("Dados exportados com sucesso."));
}

kit::ExportaPlanilha TFrameBACCMainEditor::Planilha() const {
    kit::ExportaPlanilha planilha;
    planilha.titulo = QStringLiteral("BACnet Client");
    for (int c = 0; c < kColunas; ++c)
        planilha.cabecalhos << vt_->headerItem()->text(c);
    planilha.linhas = LinhasOrdenadas();
    planilha.larguraColuna = 130;
    return planilha;
}

} // namespace bacc
