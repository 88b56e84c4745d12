#include "TFrameMDBSMainEditor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "ModuloMDBS.h"
#include "NumerosModulo.h"
#include "PaginaEmDialogo.h"
#include "ServicoMensagens.h"
#include "TFormMDBSParam.h"
#include "TFrameMDBSPropertyEditor.h"

namespace mdbs {

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kSecao = QStringLiteral("mdbs");

class LinhaMDBS : public QTreeWidgetItem {
public:
    LinhaMDBS(QTreeWidget* arvore, LeituraEscritaModuloGenerica* b) : QTreeWidgetItem(arvore), bloco(b) {}
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return TFrameMDBSMainEditor::Menor(c, text(c), outra.text(c));
    }
    LeituraEscritaModuloGenerica* bloco;
};

LeituraEscritaModuloGenerica* Bloco(QTreeWidgetItem* item) {
    auto* l = dynamic_cast<LinhaMDBS*>(item);
    return l != nullptr ? l->bloco : nullptr;
}

bool Ordenavel(int coluna) {
    using C = TFrameMDBSMainEditor;
    return coluna == C::kColDiagrama || coluna == C::kColNome || coluna == C::kColRegistro ||
           coluna == C::kColTipo || coluna == C::kColDescricao;
}

} // namespace

QString TFrameMDBSMainEditor::GetTextoTipo(const QString& tipo) {
    static const char* const kTipos[][2] = {
        {"bit", "BIT"},           {"u8", "UINT16"},  {"s8", "INT16"},          {"u16", "UINT16"},
        {"s16", "INT16"},         {"u32", "UINT32"}, {"s32", "INT32"},         {"float", "FLOAT"},
        {"schedule", "SCHEDULE"}, {"zeb", "ZEB"},    {"zebtouch", "ZEB-TOUCH"}};
    for (const auto& t : kTipos)
        if (tipo == QLatin1String(t[0]))
            return QString::fromLatin1(t[1]);
    return QStringLiteral("Error");
}

int TFrameMDBSMainEditor::GetNumRegistros(const QString& tipo) {
    return RegistrosDoTipo(tipo);
}

bool TFrameMDBSMainEditor::Menor(int coluna, const QString& a, const QString& b) {
    if (coluna == kColRegistro) {
        qint64 x = 0, y = 0;
        const bool na = kit::TextoParaInteiro(a, x), nb = kit::TextoParaInteiro(b, y);
        if (na && nb)
            return x < y;
        if (na != nb)
            return na;
    }
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QStringList TFrameMDBSMainEditor::TextosLinha(LeituraEscritaModuloGenerica& b) {
    QStringList t;
    for (int c = 0; c < kColunas; ++c)
        t << QString();
    const auto valor = [&b](const char* nome) {
        QString v;
        return b.GetValorParamModulo(kSecao, QString::fromLatin1(nome), v) ? v : kErro;
    };
    QString tipo, v;
    t[kColRegistro] = valor("address");
    const bool temTipo = b.GetDefaultParamModulo(kSecao, QStringLiteral("type"), tipo);
    t[kColTipo] = temTipo ? GetTextoTipo(tipo) : kErro;
    t[kColTamanho] = QString::number(GetNumRegistros(temTipo ? tipo : QString()));
    t[kColEscrita] = b.GetDefaultParamModulo(kSecao, QStringLiteral("write"), v)
                         ? (v == QLatin1String("y") ? QStringLiteral("S") : QStringLiteral("N"))
                         : kErro;
    t[kColConfig] = b.GetDefaultParamModulo(kSecao, QStringLiteral("config"), v)
                        ? (v == QLatin1String("y") ? QStringLiteral("S") : QStringLiteral("N"))
                        : kErro;
    if (t[kColEscrita] == QLatin1String("S") && t[kColTipo] != QLatin1String("SCHEDULE") &&
        t[kColTipo] != QLatin1String("ZEB") && t[kColTipo] != QLatin1String("ZEB-TOUCH")) {
        t[kColMinimo] = valor("min_val");
        t[kColMaximo] = valor("max_val");
    }
    t[kColDescricao] = valor("description");
    t[kColNome] = valor("name");
    t[kColDiagrama] = b.GetNomeDiagrama();
    return t;
}

TFrameMDBSMainEditor::TFrameMDBSMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                                           QWidget* dono)
    : TFrameModuloGenerico(dono), blocos_(blocos), aoModificar_(aoModificar) {
    setObjectName(QStringLiteral("TFrameMDBSMainEditor"));
    resize(1053, 413);
    vt_ = new QTreeWidget(this);
    vt_->setObjectName(QStringLiteral("vt"));
    vt_->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    vt_->setRootIsDecorated(false);
    vt_->setIndentation(0);
    vt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt_->setUniformRowHeights(true);
    vt_->setHeaderLabels({QStringLiteral("Diagrama"), QStringLiteral("Nome"), QStringLiteral("Registro"),
                          QStringLiteral("Tamanho"), QStringLiteral("Tipo"), QStringLiteral("Escrita?"),
                          QStringLiteral("Config?"), QStringLiteral("Mínimo"), QStringLiteral("Máximo"),
                          QStringLiteral("Descrição")});
    const int larguras[] = {120, 150, 80, 60, 80, 62, 55, 70, 70, 300};
    for (int c = 0; c < kColunas; ++c) {
        vt_->setColumnWidth(c, larguras[c]);
        vt_->headerItem()->setTextAlignment(c, c == kColNome || c == kColDescricao ? Qt::AlignLeft
                                                                                   : Qt::AlignHCenter);
    }
    vt_->header()->setSectionsMovable(true);
    vt_->header()->setSectionsClickable(true);
    vt_->header()->setSortIndicatorShown(false);
    // The tree sorts only when a sortable header is clicked, so bulk changes keep the rows in place.
    connect(vt_->header(), &QHeaderView::sectionClicked, this, [this](int c) {
        Ordenar(c,
                c == colunaOrdem_ && ordem_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    connect(vt_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* i) { EditarLinha(i); });

    btnSelecionar_ = new QToolButton(this);
    btnSelecionar_->setObjectName(QStringLiteral("btnSelecionar"));
    btnSelecionar_->setText(QStringLiteral("Selecionar"));
    btnSelecionar_->setPopupMode(QToolButton::InstantPopup);
    auto* popSelecionar = new QMenu(btnSelecionar_);
    popSelecionar->setObjectName(QStringLiteral("popSelecionar"));
    popSelecionar->addAction(QStringLiteral("Todos"), this, [this] { SelecionarTodos(Qt::Checked); });
    popSelecionar->addAction(QStringLiteral("Nenhum"), this, [this] { SelecionarTodos(Qt::Unchecked); });
    popSelecionar->addAction(QStringLiteral("Inverter seleção"), this, [this] { InverterSelecao(); });
    popSelecionar->addSeparator();
    for (const char* tipo : {"BIT", "UINT16", "INT16", "UINT32", "INT32", "FLOAT", "SCHEDULE", "ZEB"}) {
        const QString t = QString::fromLatin1(tipo);
        popSelecionar->addAction(t, this, [this, t] { SelecionarTipo(t); });
    }
    btnSelecionar_->setMenu(popSelecionar);

    Button1_ = new QToolButton(this);
    Button1_->setObjectName(QStringLiteral("Button1"));
    Button1_->setText(QStringLiteral("Alterar selecionados"));
    Button1_->setPopupMode(QToolButton::InstantPopup);
    auto* popAlterar = new QMenu(Button1_);
    popAlterar->setObjectName(QStringLiteral("popAlterar"));
    QMenu* registro = popAlterar->addMenu(QStringLiteral("Registro"));
    registro->addAction(QStringLiteral("Adicionar offset"), this, [this] { AdicionarOffset(); });
    registro->addAction(QStringLiteral("Renumerar"), this, [this] { Renumerar(); });
    popAlterar->addAction(QStringLiteral("Valor mínimo"), this, [this] { DefinirMinimos(); });
    popAlterar->addAction(QStringLiteral("Valor máximo"), this, [this] { DefinirMaximos(); });
    Button1_->setMenu(popAlterar);

    btnImprimir_ = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir_->setObjectName(QStringLiteral("btnImprimir"));
    btnExportar_ = new QPushButton(QStringLiteral("Exportar..."), this);
    btnExportar_->setObjectName(QStringLiteral("btnExportar"));
    connect(btnImprimir_, &QPushButton::clicked, this, [this] {
        if (vt_->topLevelItemCount() == 0) {
            kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                                 QStringLiteral("Não há registros para serem impressos."));
            return;
        }
        Impressao().MostrarPrevia(this);
    });
    connect(btnExportar_, &QPushButton::clicked, this,
            [this] { Planilha().Exportar(this, QStringLiteral("Dados exportados com sucesso.")); });

    auto* botoes = new QHBoxLayout;
    botoes->addWidget(btnSelecionar_);
    botoes->addWidget(Button1_);
    botoes->addStretch();
    botoes->addWidget(btnImprimir_);
    botoes->addWidget(btnExportar_);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(vt_);
    coluna->addLayout(botoes);
    AtualizarLista();
}

void TFrameMDBSMainEditor::AtualizarLista() {
    vt_->clear();
    if (blocos_ != nullptr)
        for (LeituraEscritaModuloGenerica* b : blocos_->itens) {
            if (b == nullptr)
                continue;
            auto* linha = new LinhaMDBS(vt_, b);
            const QStringList textos = TextosLinha(*b);
            for (int c = 0; c < kColunas; ++c) {
                linha->setText(c, textos[c]);
                linha->setTextAlignment(
                    c, (c == kColNome || c == kColDescricao ? Qt::AlignLeft : Qt::AlignHCenter) |
                           Qt::AlignVCenter);
                if (textos[c] == kErro)
                    linha->setForeground(c, QColor(Qt::red));
            }
            linha->setFlags(linha->flags() | Qt::ItemIsUserCheckable);
            linha->setCheckState(kColDiagrama, Qt::Unchecked);
        }
    // Once a column is chosen the rows stay sorted by it.
    if (colunaOrdem_ >= 0)
        vt_->sortItems(colunaOrdem_, ordem_);
    Colorir();
}

bool TFrameMDBSMainEditor::Ordenar(int coluna, Qt::SortOrder ordem) {
    if (!Ordenavel(coluna))
        return false;
    colunaOrdem_ = coluna;
    ordem_ = ordem;
    vt_->header()->setSortIndicatorShown(true);
    vt_->header()->setSortIndicator(coluna, ordem);
    vt_->sortItems(coluna, ordem);
    Colorir();
    return true;
}

void TFrameMDBSMainEditor::Colorir() {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        for (int c = 0; c < kColunas; ++c)
            vt_->topLevelItem(i)->setBackground(c,
                                                i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
}

QList<QStringList> TFrameMDBSMainEditor::LinhasOrdenadas() const {
    QList<QStringList> linhas;
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QStringList l;
        for (int c = 0; c < kColunas; ++c)
            l << vt_->topLevelItem(i)->text(c);
        linhas.append(l);
    }
    return linhas;
}

void TFrameMDBSMainEditor::SelecionarTodos(Qt::CheckState estado) {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        vt_->topLevelItem(i)->setCheckState(kColDiagrama, estado);
}

void TFrameMDBSMainEditor::InverterSelecao() {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* l = vt_->topLevelItem(i);
        l->setCheckState(kColDiagrama,
                         l->checkState(kColDiagrama) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    }
}

void TFrameMDBSMainEditor::SelecionarTipo(const QString& tipo) {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* l = vt_->topLevelItem(i);
        l->setCheckState(kColDiagrama, l->text(kColTipo) == tipo ? Qt::Checked : Qt::Unchecked);
    }
}

QList<QTreeWidgetItem*> TFrameMDBSMainEditor::Selecionados() const {
    QList<QTreeWidgetItem*> l;
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        if (vt_->topLevelItem(i)->checkState(kColDiagrama) == Qt::Checked)
            l << vt_->topLevelItem(i);
    return l;
}

bool TFrameMDBSMainEditor::PedirValor(const QString& rotulo, int tipo, const QString& padrao,
                                      QString& valor) {
    if (pedirValor)
        return pedirValor(rotulo, tipo, padrao, valor);
    TFormMDBSParam dialogo(this, padrao, tipo, rotulo);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    valor = dialogo.valor;
    return true;
}

void TFrameMDBSMainEditor::Modificado(LeituraEscritaModuloGenerica* bloco) {
    if (aoModificar_ != nullptr)
        aoModificar_->Modificado(bloco->GetDiagrama());
}

void TFrameMDBSMainEditor::AdicionarOffset() {
    QString texto;
    if (!PedirValor(QStringLiteral("Adicionar offset aos registros selecionados:"),
                    TFormMDBSParam::tInteiro32, QStringLiteral("1"), texto))
        return;
    qint64 offset = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, offset))
        return;
    const QList<QTreeWidgetItem*> linhas = Selecionados();
    // Every row is checked before any changes, so a register that is no number changes none.
    for (QTreeWidgetItem* l : linhas) {
        qint64 n = 0;
        if (!kit::TextoParaInteiroEntre(l->text(kColRegistro), INT32_MIN, INT32_MAX, n)) {
            kit::MostrarMensagem(
                this, kit::Icone::Erro, QCoreApplication::applicationName(),
                QStringLiteral("O registro '%1' não é um número inteiro válido; nada foi alterado.")
                    .arg(l->text(kColRegistro)));
            return;
        }
    }
    for (QTreeWidgetItem* l : linhas) {
        qint64 n = 0;
        kit::TextoParaInteiro(l->text(kColRegistro), n);
        const QString novo = QString::number(n + offset);
        l->setText(kColRegistro, novo);
        l->setForeground(kColRegistro, QBrush());
        Bloco(l)->SetValorParamModulo(kSecao, QStringLiteral("address"), novo);
        Modificado(Bloco(l));
    }
}

void TFrameMDBSMainEditor::Renumerar() {
    QString texto;
    if (!PedirValor(QStringLiteral("Renumerar os registros selecionados a partir de:"),
                    TFormMDBSParam::tInteiro32, QStringLiteral("0"), texto))
        return;
    qint64 proximoRegistro = 0;
    if (!kit::TextoParaInteiroEntre(texto, INT32_MIN, INT32_MAX, proximoRegistro))
        return;
    for (QTreeWidgetItem* l : Selecionados()) {
        const QString novo = QString::number(proximoRegistro);
        l->setText(kColRegistro, novo);
        l->setForeground(kColRegistro, QBrush());
        Bloco(l)->SetValorParamModulo(kSecao, QStringLiteral("address"), novo);
        Modificado(Bloco(l));
        proximoRegistro += l->text(kColTamanho).toInt();
    }
}

void TFrameMDBSMainEditor::DefinirLimite(const char* chave, int coluna, const QString& rotulo,
                                         const QString& padrao) {
    QString texto;
    if (!PedirValor(rotulo, TFormMDBSParam::tReal, padrao, texto))
        return;
    for (QTreeWidgetItem* l : Selecionados()) {
        const QString tipo = l->text(kColTipo);
        if (l->text(kColEscrita) != QLatin1String("S") || tipo == QLatin1String("BIT") ||
            tipo == QLatin1String("SCHEDULE") || tipo == QLatin1String("ZEB") ||
            tipo == QLatin1String("ZEB-TOUCH"))
            continue;
        l->setText(coluna, texto);
        l->setForeground(coluna, QBrush());
        Bloco(l)->SetValorParamModulo(kSecao, QString::fromLatin1(chave), texto);
        Modificado(Bloco(l));
    }
}

void TFrameMDBSMainEditor::DefinirMinimos() {
    DefinirLimite("min_val", kColMinimo, QStringLiteral("Valor mínimo dos registros selecionados:"),
                  QStringLiteral("0"));
}

void TFrameMDBSMainEditor::DefinirMaximos() {
    DefinirLimite("max_val", kColMaximo, QStringLiteral("Valor máximo dos registros selecionados:"),
                  QStringLiteral("100"));
}

void TFrameMDBSMainEditor::EditarLinha(QTreeWidgetItem* item) {
    LeituraEscritaModuloGenerica* bloco = Bloco(item);
    if (bloco == nullptr)
        return;
    kit::PaginaEmDialogo dialogo;
    dialogo.criarPagina = [bloco](QDialog* d) { return new TFrameMDBSPropertyEditor(d, bloco); };
    // A value the page refuses keeps the dialog open with what was typed.
    dialogo.aplicarAoConfirmar = true;
    dialogo.tamanho = QSize(304, 290);
    dialogo.alturaPagina = 210;
    dialogo.aoAbrir = aoAbrirDialogo;
    if (!dialogo.Executar(parentWidget()))
        return;
    AtualizarLista();
    Modificado(bloco);
}

kit::ListaImpressao TFrameMDBSMainEditor::Impressao() const {
    kit::ListaImpressao lista;
    lista.titulo = QStringLiteral("Tabela Modbus");
    lista.colunas = {
        {QStringLiteral("Registro"), 1, Qt::AlignHCenter}, {QStringLiteral("Tamanho"), 1, Qt::AlignHCenter},
        {QStringLiteral("Tipo"), 1, Qt::AlignHCenter},     {QStringLiteral("Escrita"), 0.8, Qt::AlignHCenter},
        {QStringLiteral("Config"), 0.8, Qt::AlignHCenter}, {QStringLiteral("Mínimo"), 1.2, Qt::AlignHCenter},
        {QStringLiteral("Máximo"), 1.2, Qt::AlignHCenter}, {QStringLiteral("Descrição"), 4, Qt::AlignRight}};
    for (const QStringList& l : LinhasOrdenadas())
        lista.linhas.append(QStringList{l[kColRegistro], l[kColTamanho], l[kColTipo], l[kColEscrita],
                                        l[kColConfig], l[kColMinimo], l[kColMaximo], l[kColDescricao]});
    return lista;
}

kit::ExportaPlanilha TFrameMDBSMainEditor::Planilha() const {
    kit::ExportaPlanilha planilha;
    planilha.titulo = QStringLiteral("Dados Modbus Escravo");
    for (int c = 0; c < kColunas; ++c)
        planilha.cabecalhos << vt_->headerItem()->text(c);
    planilha.linhas = LinhasOrdenadas();
    planilha.larguraColuna = 100;
    return planilha;
}

} // namespace mdbs
