/*
 * Lists the module's blocks as rows of text and opens a block's property dialog for editing.
 * DescricaoDaLista tells the base list which columns to show, print and export, and its callback
 * gets each row from TextosLinha. Diagram names can change while the rows are on screen, so
 * showEvent and eventFilter compare them through DiagramaRenomeado and have the list read again
 * when one differs. The Coluna values, the texts of TextosLinha and the columns of the description
 * must keep the same order.
 */
#include "TFrameBACSMainEditor2.h"

#include <QEvent>
#include <QTreeWidget>

#include "ModuloBACS.h"
#include "TFrMainProperty.h"
#include "TFrameBACSPropertyEditor.h"

namespace bacs {

namespace {

const QString kErro = QStringLiteral("Erro");

enum Coluna { kColDiagrama, kColNome, kColTipo, kColSubtipo, kColInstancia, kColDescricao, kColunas };

QString Valor(LeituraEscritaModuloGenerica& b, const char* nome) {
    QString v;
    return b.GetValorParamModulo(QString::fromLatin1(kId), QString::fromLatin1(nome), v) ? v : kErro;
}

} // namespace

// An unknown type gives "Erro", while an unknown subtype in GetTextoSubtipo gives an empty text.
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
    // These types show no subtype whatever the block stores, so they return before the table is
    // searched: "av" with "out" gives "Output", "cal" with "out" gives an empty text.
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

// The type and subtype come from the parameters' defaults, the other fields from their values.
// Each one fails on its own: with no "object" but a "subtype" of "cfg", the row shows "Erro" and
// "Config", because the empty type passed on does not match the types without subtypes.
QStringList TFrameBACSMainEditor2::TextosLinha(LeituraEscritaModuloGenerica& b) {
    QString objeto, subtipo;
    const QString m = QString::fromLatin1(kId);
    const bool temObjeto = b.GetDefaultParamModulo(m, QStringLiteral("object"), objeto);
    const bool temSubtipo = b.GetDefaultParamModulo(m, QStringLiteral("subtype"), subtipo);
    QStringList t;
    t << b.GetNomeDiagrama() << Valor(b, "name") << (temObjeto ? GetTextoTipo(objeto) : kErro)
      << (temSubtipo ? GetTextoSubtipo(temObjeto ? objeto : QString(), subtipo) : kErro)
      << Valor(b, "instance") << Valor(b, "description");
    return t;
}

namespace {

kit::EditorLista::Descricao DescricaoDaLista() {
    // Numbers before texts in every column: a strict order for any mix.
    const auto o = kit::ColunaLista::Ordem::NumerosAntesDeTextos;
    const Qt::Alignment centro = Qt::AlignHCenter;
    kit::EditorLista::Descricao d;
    d.nomeObjeto = QStringLiteral("TFrameBACSMainEditor2");
    d.tamanho = QSize(1152, 683);
    d.colunas = {
        {QStringLiteral("Diagrama"), 282, centro, o}, {QStringLiteral("Nome"), 300, centro, o},
        {QStringLiteral("Tipo"), 120, centro, o},     {QStringLiteral("Subtipo"), 80, centro, o},
        {QStringLiteral("Instância"), 60, centro, o}, {QStringLiteral("Descrição"), 300, Qt::AlignLeft, o}};
    d.textosLinha = [](LeituraEscritaModuloGenerica& b, LeituraEscritaModuloGenerica*) {
        return TFrameBACSMainEditor2::TextosLinha(b);
    };
    d.tituloImpressao = QStringLiteral("Tabela BACnet");
    d.colunasImpressao = {{QStringLiteral("Nome"), 3, Qt::AlignLeft},
                          {QStringLiteral("Tipo"), 1.2, Qt::AlignHCenter},
                          {QStringLiteral("Subtipo"), 1, Qt::AlignHCenter},
                          {QStringLiteral("Instância"), 0.8, Qt::AlignHCenter},
                          {QStringLiteral("Descrição"), 4, Qt::AlignRight}};
    // In the same order as colunasImpressao above: change both together. The diagram column is not
    // printed.
    d.camposImpressao = {kColNome, kColTipo, kColSubtipo, kColInstancia, kColDescricao};
    d.semLinhas = QStringLiteral("Não há propriedades para serem impressas.");
    d.tituloPlanilha = QStringLiteral("Dados BACnet");
    d.larguraPlanilha = 100;
    return d;
}

} // namespace

TFrameBACSMainEditor2::TFrameBACSMainEditor2(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                                             QWidget* dono)
    : kit::EditorLista(dono, blocos, aoModificar, DescricaoDaLista()) {
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    // A scroll area paints on its viewport, so the paint events are caught there and not on the
    // tree itself.
    Arvore()->viewport()->installEventFilter(this);
}

// Stops at the first row whose shown name differs from its block's; rows without a block are
// skipped.
bool TFrameBACSMainEditor2::DiagramaRenomeado() const {
    QTreeWidget* vt = Arvore();
    for (int i = 0; i < vt->topLevelItemCount(); ++i) {
        QTreeWidgetItem* linha = vt->topLevelItem(i);
        if (LeituraEscritaModuloGenerica* b = Bloco(linha);
            b && linha->text(kColDiagrama) != b->GetNomeDiagrama())
            return true;
    }
    return false;
}

// Refreshes before the base handles the event, so the list does not first appear with old names.
void TFrameBACSMainEditor2::showEvent(QShowEvent* e) {
    if (DiagramaRenomeado())
        AtualizarLista();
    kit::EditorLista::showEvent(e);
}

bool TFrameBACSMainEditor2::eventFilter(QObject* alvo, QEvent* e) {
    // The rows are read again after the paint, never while the list is being painted.
    if (e->type() == QEvent::Paint && alvo == Arvore()->viewport() && !releituraPendente_ &&
        DiagramaRenomeado()) {
        // Set before the call is queued, so that further paints arriving before it runs do not
        // queue more readings.
        releituraPendente_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the list is read, so a later rename can queue another reading.
                // With this as the context object, Qt drops the call if the editor is destroyed
                // first.
                releituraPendente_ = false;
                AtualizarLista();
            },
            Qt::QueuedConnection);
    }
    return kit::EditorLista::eventFilter(alvo, e);
}

// The page is checked before exec, so a block whose values do not read gives a message with the
// reason instead of an empty dialog, and counts as not edited.
bool TFrameBACSMainEditor2::EditarBloco(LeituraEscritaModuloGenerica* bloco) {
    TFrMainProperty dialogo(bloco, this);
    if (dialogo.Editor() == nullptr) {
        TFrameBACSPropertyEditor::Avisar(this, QStringLiteral("Não é possível abrir o objeto: ") +
                                                   dialogo.Motivo());
        return false;
    }
    // Closed with "Salvar" only once the page took its values.
    return dialogo.exec() == QDialog::Accepted;
}

} // namespace bacs
