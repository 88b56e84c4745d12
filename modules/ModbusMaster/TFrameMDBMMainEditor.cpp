#include "TFrameMDBMMainEditor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "EditIPv4.h"
#include "KyBlocoMDBM.h"
#include "ModuloMDBM.h"
#include "NumerosModulo.h"
#include "PaginaEmDialogo.h"
#include "ServicoMensagens.h"
#include "TFrameMDBMPropertyEditor.h"

namespace mdbm {

namespace {

const QString kErro = QStringLiteral("Erro");
const QString kSecao = QStringLiteral("mdbm");

class LinhaMDBM : public QTreeWidgetItem {
public:
    LinhaMDBM(QTreeWidget* arvore, LeituraEscritaModuloGenerica* b) : QTreeWidgetItem(arvore), bloco(b) {}
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int c = treeWidget() != nullptr ? treeWidget()->sortColumn() : 0;
        return TFrameMDBMMainEditor::Menor(c, text(c), outra.text(c));
    }
    LeituraEscritaModuloGenerica* bloco;
};

bool Valor(LeituraEscritaModuloGenerica& b, const char* nome, QString& v) {
    return b.GetValorParamModulo(kSecao, QString::fromLatin1(nome), v);
}

bool Numero(LeituraEscritaModuloGenerica& b, const char* nome, qint64& n) {
    QString v;
    return Valor(b, nome, v) && kit::TextoParaInteiro(v, n);
}

} // namespace

QString TFrameMDBMMainEditor::GetTextoModo(const QString& subtipo, qint64 formato) {
    if (subtipo == QLatin1String("bit") || subtipo == QLatin1String("bit_mult"))
        return QStringLiteral("BIT");
    if (subtipo == QLatin1String("int") || subtipo == QLatin1String("int_mult")) {
        static const char* const kFormatos[] = {"UINT16", "INT16", "UINT32", "INT32"};
        return formato >= 0 && formato < 4 ? QString::fromLatin1(kFormatos[formato]) : kErro;
    }
    if (subtipo == QLatin1String("float") || subtipo == QLatin1String("float_mult"))
        return QStringLiteral("FLOAT");
    return kErro;
}

QString TFrameMDBMMainEditor::GetTextoFuncao(qint64 funcao) {
    static const struct {
        int codigo;
        const char* texto;
    } kFuncoes[] = {{1, "01 - Read coils"},
                    {2, "02 - Read inputs"},
                    {3, "03 - Read holding registers"},
                    {4, "04 - Read input registers"},
                    {5, "05 - Write coil"},
                    {6, "06 - Write single register"},
                    {15, "15 - Write multiple coils"},
                    {16, "16 - Write multiple registers"}};
    for (const auto& f : kFuncoes)
        if (f.codigo == funcao)
            return QString::fromLatin1(f.texto);
    return kErro;
}

QString TFrameMDBMMainEditor::GetTextoEndereco(const QString& servico, const QString& endereco1,
                                               const QString& porta, const QString* unidade) {
    if (servico.contains(QLatin1String("RTU")))
        return endereco1;
    qint64 ip = 0;
    if (!kit::TextoParaInteiroEntre(endereco1, 0, 0xFFFFFFFFLL, ip))
        return kErro;
    return kit::EditIPv4::FormatarIP(static_cast<quint32>(ip)) + QStringLiteral(":") + porta +
           QStringLiteral(" / ") + (unidade != nullptr ? *unidade : QStringLiteral("1"));
}

bool TFrameMDBMMainEditor::Menor(int coluna, const QString& a, const QString& b) {
    if (coluna == kColRegistro) {
        qint64 x = -1, y = -1;
        if (!kit::TextoParaInteiro(a, x))
            x = -1;
        if (!kit::TextoParaInteiro(b, y))
            y = -1;
        return x < y;
    }
    return QString::compare(a, b, Qt::CaseSensitive) < 0;
}

QStringList TFrameMDBMMainEditor::TextosLinha(LeituraEscritaModuloGenerica& b,
                                              LeituraEscritaModuloGenerica* primeiro) {
    QStringList t;
    for (int c = 0; c < kColunas; ++c)
        t << kErro;
    QString v, subtipo;
    qint64 n = 0;
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("type"), v))
        t[kColTipo] = v == QLatin1String("read")    ? QStringLiteral("Leitura")
                      : v == QLatin1String("write") ? QStringLiteral("Escrita")
                                                    : kErro;
    if (b.GetDefaultParamModulo(kSecao, QStringLiteral("subtype"), subtipo))
        t[kColModo] = GetTextoModo(subtipo, Numero(b, "format", n) ? n : -1);
    if (Numero(b, "service", n)) {
        // The service number as the build keeps it: its low 8 bits.
        t[kColServico] = KyBlocoMDBM::GetNomeServico(primeiro != nullptr ? primeiro : &b,
                                                     static_cast<std::uint8_t>(static_cast<quint64>(n)));
        QString e1, porta, unidade;
        if (Valor(b, "slave_addr1", e1)) {
            Valor(b, "slave_addr2", porta);
            const bool temUnidade = Valor(b, "slave_addr3", unidade);
            t[kColEndereco] = GetTextoEndereco(t[kColServico], e1, porta, temUnidade ? &unidade : nullptr);
        }
    }
    if (Numero(b, "modbus_fun", n))
        t[kColFuncao] = GetTextoFuncao(n);
    if (Valor(b, "register", v))
        t[kColRegistro] = v;
    t[kColDescricao] = Valor(b, "description", v) ? v : QString();
    t[kColNome] = Valor(b, "name", v) ? v : QString();
    t[kColDiagrama] = b.GetNomeDiagrama();
    return t;
}

TFrameMDBMMainEditor::TFrameMDBMMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                                           QWidget* dono)
    : TFrameModuloGenerico(dono), blocos_(blocos), aoModificar_(aoModificar) {
    setObjectName(QStringLiteral("TFrameMDBMMainEditor"));
    resize(1219, 339);
    vt_ = new QTreeWidget(this);
    vt_->setObjectName(QStringLiteral("vt"));
    vt_->setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    vt_->setRootIsDecorated(false);
    vt_->setIndentation(0);
    vt_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vt_->setUniformRowHeights(true);
    vt_->setHeaderLabels({QStringLiteral("Diagrama"), QStringLiteral("Name"), QStringLiteral("Tipo"),
                          QStringLiteral("Modo"), QStringLiteral("Serviço"), QStringLiteral("Endereço"),
                          QStringLiteral("Função Modbus"), QStringLiteral("Registro"),
                          QStringLiteral("Descrição")});
    const int larguras[] = {100, 100, 100, 100, 150, 150, 200, 80, 229};
    for (int c = 0; c < kColunas; ++c) {
        vt_->setColumnWidth(c, larguras[c]);
        vt_->headerItem()->setTextAlignment(c, c == kColDiagrama || c == kColDescricao ? Qt::AlignLeft
                                                                                       : Qt::AlignHCenter);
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
    connect(btnImprimir_, &QPushButton::clicked, this, [this] {
        if (vt_->topLevelItemCount() == 0) {
            kit::MostrarMensagem(this, kit::Icone::Erro, QCoreApplication::applicationName(),
                                 QStringLiteral("Não há propriedades para serem impressas."));
            return;
        }
        Impressao().MostrarPrevia(this);
    });
    connect(btnExportar_, &QPushButton::clicked, this,
            [this] { Planilha().Exportar(this, QStringLiteral("Dados exportados com sucesso.")); });

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir_);
    botoes->addWidget(btnExportar_);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(vt_);
    coluna->addLayout(botoes);
    AtualizarLista();
}

void TFrameMDBMMainEditor::AtualizarLista() {
    vt_->setSortingEnabled(false);
    vt_->clear();
    if (blocos_ != nullptr) {
        LeituraEscritaModuloGenerica* primeiro = blocos_->Count() > 0 ? blocos_->itens[0] : nullptr;
        for (LeituraEscritaModuloGenerica* b : blocos_->itens) {
            if (b == nullptr)
                continue;
            auto* linha = new LinhaMDBM(vt_, b);
            const QStringList textos = TextosLinha(*b, primeiro);
            for (int c = 0; c < kColunas; ++c) {
                linha->setText(c, textos[c]);
                linha->setTextAlignment(
                    c, (c == kColDiagrama || c == kColDescricao ? Qt::AlignLeft : Qt::AlignHCenter) |
                           Qt::AlignVCenter);
                if (textos[c] == kErro)
                    linha->setForeground(c, QColor(Qt::red));
            }
        }
    }
    vt_->setSortingEnabled(true);
    Colorir();
}

void TFrameMDBMMainEditor::Colorir() {
    for (int i = 0; i < vt_->topLevelItemCount(); ++i)
        for (int c = 0; c < kColunas; ++c)
            vt_->topLevelItem(i)->setBackground(c,
                                                i % 2 == 0 ? QColor(192, 220, 192) : QColor(255, 251, 240));
}

QList<QStringList> TFrameMDBMMainEditor::LinhasOrdenadas() const {
    QList<QStringList> linhas;
    for (int i = 0; i < vt_->topLevelItemCount(); ++i) {
        QStringList l;
        for (int c = 0; c < kColunas; ++c)
            l << vt_->topLevelItem(i)->text(c);
        linhas.append(l);
    }
    return linhas;
}

void TFrameMDBMMainEditor::EditarLinha(QTreeWidgetItem* item) {
    auto* linha = dynamic_cast<LinhaMDBM*>(item);
    if (linha == nullptr || linha->bloco == nullptr)
        return;
    LeituraEscritaModuloGenerica* bloco = linha->bloco;
    kit::PaginaEmDialogo dialogo;
    dialogo.criarPagina = [bloco](QDialog* d) { return new TFrameMDBMPropertyEditor(d, bloco); };
    // The page refuses an IP address that is none: the dialog stays open until it is mended.
    dialogo.aplicarAoConfirmar = true;
    dialogo.aoAbrir = aoAbrirDialogo;
    if (!dialogo.Executar(parentWidget()))
        return;
    AtualizarLista();
    if (aoModificar_ != nullptr)
        aoModificar_->Modificado(bloco->GetDiagrama());
}

kit::ListaImpressao TFrameMDBMMainEditor::Impressao() const {
    kit::ListaImpressao lista;
    lista.titulo = QStringLiteral("Tabela Modbus Mestre");
    lista.colunas = {
        {QStringLiteral("Tipo"), 1, Qt::AlignHCenter},      {QStringLiteral("Modo"), 1, Qt::AlignHCenter},
        {QStringLiteral("Serviço"), 1.5, Qt::AlignHCenter}, {QStringLiteral("Endereço"), 2, Qt::AlignHCenter},
        {QStringLiteral("Função"), 2.2, Qt::AlignHCenter},  {QStringLiteral("Reg."), 0.8, Qt::AlignHCenter},
        {QStringLiteral("Descrição"), 3, Qt::AlignRight}};
    for (const QStringList& l : LinhasOrdenadas())
        lista.linhas.append(QStringList{l[kColTipo], l[kColModo], l[kColServico], l[kColEndereco],
                                        l[kColFuncao], l[kColRegistro], l[kColDescricao]});
    return lista;
}

kit::ExportaPlanilha TFrameMDBMMainEditor::Planilha() const {
    kit::ExportaPlanilha planilha;
    planilha.titulo = QStringLiteral("Dados Modbus Mestre");
    for (int c = 0; c < kColunas; ++c)
        planilha.cabecalhos << vt_->headerItem()->text(c);
    planilha.linhas = LinhasOrdenadas();
    planilha.larguraColuna = 130;
    return planilha;
}

} // namespace mdbm
