#include "TFrameBACSMainEditor2.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ExportaPlanilha.h"
#include "ListaImpressao.h"
#include "ModuloBACS.h"
#include "NumerosModulo.h"
#include "ServicoMensagens.h"
#include "TFrMainProperty.h"

namespace bacs {

namespace {

const QString kErro = QStringLiteral("Erro");

enum Coluna { kColDiagrama, kColNome, kColTipo, kColSubtipo, kColInstancia, kColDescricao, kColunas };

class LinhaBACS : public QTreeWidgetItem {
public:
    LinhaBACS(QTreeWidget* arvore, LeituraEscritaModuloGenerica* b) : QTreeWidgetItem(arvore), bloco(b) {}
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return TFrameBACSMainEditor2::Menor(text(c), outra.text(c));
    }
    LeituraEscritaModuloGenerica* bloco;
};

QString Valor(LeituraEscritaModuloGenerica& b, const char* nome) {
    QString v;
    return b.GetValorParamModulo(QString::fromLatin1(kId), QString::fromLatin1(nome), v) ? v : kErro;
}

} // namespace

bool TFrameBACSMainEditor2::Menor(const QString& a, const QString& b) {
    qint64 x, y;
    const bool na = kit::TextoParaInteiro(a, x), nb = kit::TextoParaInteiro(b, y);
    if (na && nb)
        return x < y;
    if (na != nb)
        return na;
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QString TFrameBACSMainEditor2::GetTextoTipo(const QString& objeto) {
    static const char* const kTipos[][2] = {
        {"av", "AnalogValue"}, {"bv", "BinaryValue"}, {"sch", "Schedule"},
        {"tlog", "Trendlog"},  {"cal", "Calendar"},   {"notificationclass", "NotificationClass"}};
    for (const auto& t : kTipos)
        if (objeto == QLatin1String(t[0]))
            return QString::fromLatin1(t[1]);
    return kErro;
}

QString TFrameBACSMainEditor2::GetTextoSubtipo(const QString& objeto, const QString& subtipo) {
    if (objeto == QLatin1String("tlog") || objeto == QLatin1String("cal") ||
        objeto == QLatin1String("notificationclass"))
        return {};
    static const char* const kSubtipos[][2] = {
        {"in", "Input"},     {"out", "Output"},      {"cfg", "Config"},        {"bin1", "Binary"},
        {"float1", "Float"}, {"bin2", "Binary/Exc"}, {"ext_bin", "Ext Binary"}};
    for (const auto& s : kSubtipos)
        if (subtipo == QLatin1String(s[0]))
            return QString::fromLatin1(s[1]);
    return {};
}

TFrameBACSMainEditor2::TFrameBACSMainEditor2(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                                             QWidget* dono)
    : TFrameModuloGenerico(dono), blocos_(blocos), aoModificar_(aoModificar) {
    setObjectName(QStringLiteral("TFrameBACSMainEditor2"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    resize(1152, 683);
    vt_ = new QTreeWidget(this);
    vt_->setObjectName(QStringLiteral("vt"));
    vt_->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    vt_->setRootIsDecorated(false);
    vt_->setIndentation(0);
    vt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt_->setUniformRowHeights(true);
    vt_->setHeaderLabels({QStringLiteral("Diagrama"), QStringLiteral("Nome"), QStringLiteral("Tipo"),
                          QStringLiteral("Subtipo"), QStringLiteral("Instância"),
                          QStringLiteral("Descrição")});
    const int larguras[] = {282, 300, 120, 80, 60, 300};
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
    connect(vt_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { EditarLinha(item); });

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

void TFrameBACSMainEditor2::AtualizarLista() {
    vt_->setSortingEnabled(false);
    vt_->clear();
    if (blocos_ != nullptr)
        for (LeituraEscritaModuloGenerica* b : blocos_->itens) {
            if (b == nullptr)
                continue;
            auto* linha = new LinhaBACS(vt_, b);
            QString objeto, subtipo;
            const QString m = QString::fromLatin1(kId);
            const bool temObjeto = b->GetDefaultParamModulo(m, QStringLiteral("object"), objeto);
            const bool temSubtipo = b->GetDefaultParamModulo(m, QStringLiteral("subtype"), subtipo);
            linha->setText(kColDiagrama, b->GetNomeDiagrama());
            linha->setText(kColNome, Valor(*b, "name"));
            linha->setText(kColTipo, temObjeto ? GetTextoTipo(objeto) : kErro);
            linha->setText(kColSubtipo,
                           temSubtipo ? GetTextoSubtipo(temObjeto ? objeto : QString(), subtipo) : kErro);
            linha->setText(kColInstancia, Valor(*b, "instance"));
            linha->setText(kColDescricao, Valor(*b, "description"));
            for (int c = 0; c < kColunas; ++c) {
                linha->setTextAlignment(c, (c == kColDescricao ? Qt::AlignLeft : Qt::AlignHCenter) |
                                               Qt::AlignVCenter);
                if (linha->text(c) == kErro)
                    linha->setForeground(c, QColor(Qt::red));
            }
        }
    vt_->setSortingEnabled(true);
    Colorir();
}

void TFrameBACSMainEditor2::EditarLinha(QTreeWidgetItem* item) {
    LeituraEscritaModuloGenerica* bloco = item != nullptr ? static_cast<LinhaBACS*>(item)->bloco : nullptr;
    if (bloco == nullptr)
        return;
    TFrMainProperty dialogo(bloco, this);
    if (dialogo.Editor() == nullptr || dialogo.exec() != QDialog::Accepted)
        return;
    dialogo.Aplicar();
    // The rows are rebuilt: the item is gone from here on.
    AtualizarLista();
    if (aoModificar_ != nullptr)
        aoModificar_->Modificado(bloco->GetDiagrama());
}

void TFrameBACSMainEditor2::Colorir() {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        for (int c = 0; c < kColunas; ++c)
            vt_->topLevelItem(i)->setBackground(c,
                                                i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
}

QList<QStringList> TFrameBACSMainEditor2::LinhasOrdenadas() const {
    QList<QStringList> linhas;
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QStringList l;
        for (int c = 0; c < kColunas; ++c)
            l << vt_->topLevelItem(i)->text(c);
        linhas.append(l);
    }
    return linhas;
}

void TFrameBACSMainEditor2::Imprimir() {
    if (vt_->topLevelItemCount() == 0) {
        kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                             QStringLiteral("Não há propriedades para serem impressas."));
        return;
    }
    kit::ListaImpressao lista;
    lista.titulo = QStringLiteral("Tabela BACnet");
    lista.colunas = {{QStringLiteral("Nome"), 3, Qt::AlignLeft},
                     {QStringLiteral("Tipo"), 1.2, Qt::AlignHCenter},
                     {QStringLiteral("Subtipo"), 1, Qt::AlignHCenter},
                     {QStringLiteral("Instância"), 0.8, Qt::AlignHCenter},
                     {QStringLiteral("Descrição"), 4, Qt::AlignRight}};
    for (const QStringList& l : LinhasOrdenadas())
        lista.linhas.append(
            QStringList{l[kColNome], l[kColTipo], l[kColSubtipo], l[kColInstancia], l[kColDescricao]});
    lista.MostrarPrevia(this);
}

void TFrameBACSMainEditor2::Exportar() {
    kit::ExportaPlanilha planilha;
    planilha.titulo = QStringLiteral("Dados BACnet");
    for (int c = 0; c < kColunas; ++c)
        planilha.cabecalhos << vt_->headerItem()->text(c);
    planilha.linhas = LinhasOrdenadas();
    planilha.larguraColuna = 100;
    planilha.Exportar(this, QStringLiteral("Dados exportados com sucesso."));
}

} // namespace bacs
