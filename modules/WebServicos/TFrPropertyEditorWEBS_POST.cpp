/*
 * Builds the two-tab page of an HTTP POST block and moves values between the block and the
 * widgets. The constructor only creates widgets; Carregar fills them and returns false for values
 * it cannot show; Aplicar writes to the block only after its checks have passed, so a refused page
 * leaves the block as it was. comboAutenticacaoChange rebuilds the parameter table when the method
 * changes, and Carregar silences it so that stored parameters survive. Combo indexes are the
 * stored numbers, so the order of the list items is part of the stored format.
 */
#include "TFrPropertyEditorWEBS_POST.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

#include "DelegadoSenha.h"
#include "EditInteiroCortado.h"
#include "EditTexto.h"
#include "LeituraEscritaModuloGenerica.h"
#include "ModuloWEBS.h"
#include "NumerosModulo.h"
#include "PaginaModulo.h"
#include "Payload.h"
#include "RepositorioPayload.h"
#include "ServicoMensagens.h"
#include "TFrPayloadEditor.h"
#include "TextoEquipamento.h"

namespace webs {

namespace {

// Index of "TLS 1.3" in the transport list, used when no TRANSPORT is stored; it must follow any
// change to that list.
constexpr int kTransporteMaisForte = 4;

// The stored value; a null text when absent.
QString Valor(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString v;
    if (!bloco.GetValorParamModulo(Modulo(), QLatin1String(nome), v))
        return {};
    // Null means absent to the callers, so a stored value that comes back null is made empty;
    // otherwise Indice would take it for absent and use the default.
    return v.isNull() ? QStringLiteral("") : v;
}

QString Param(LeituraEscritaModuloGenerica& bloco, const char* nome) {
    QString v;
    if (!bloco.GetValorParam(QLatin1String(nome), v))
        return {};
    return v.isNull() ? QStringLiteral("") : v;
}

// A stored list index: `padrao` when absent, none (-1) out of the list, false when no number.
bool Indice(const QString& texto, int itens, int padrao, int& indice) {
    if (texto.isNull()) {
        indice = padrao;
        return true;
    }
    qint64 n = 0;
    if (!kit::TextoParaInteiro(texto, n))
        return false;
    // With 5 items, "4" gives 4 and "7" gives -1. The page then opens with nothing selected and
    // Aplicar refuses it until the user chooses.
    indice = n >= 0 && n < itens ? static_cast<int>(n) : -1;
    return true;
}

QString CrLf(QString texto) {
    // Existing pairs are folded to a bare line feed first; otherwise "a\r\nb" would become
    // "a\r\r\nb".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return texto.replace(u'\n', QStringLiteral("\r\n"));
}

QString CampoVazio(const QString& campo) {
    return QStringLiteral("Campo '%1' não pode ficar vazio!").arg(campo);
}

QString SemSelecao(const QString& campo) {
    return QStringLiteral("Necessário selecionar valor no campo '%1'").arg(campo);
}

} // namespace

TFrPropertyEditorWEBS_POST::TFrPropertyEditorWEBS_POST(LeituraEscritaModuloGenerica* bloco, QWidget* dono)
    : PaginaCarregada(dono), bloco_(bloco) {
    setObjectName(QStringLiteral("TFrPropertyEditorWEBS_POST"));
    resize(413, 702);
    pageControl_ = new QTabWidget(this);
    pageControl_->setObjectName(QStringLiteral("pageControl"));
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(pageControl_);

    editURL_ = new QLineEdit;
    editURL_->setObjectName(QStringLiteral("editURL"));
    // Versions older than 1.2 stay listed so stored projects keep their choice.
    comboTransporte_ = new QComboBox;
    comboTransporte_->setObjectName(QStringLiteral("comboTransporte"));
    // The position is the number stored in TRANSPORT, and index 0 is the one choice without TLS,
    // which the scheme check in Aplicar relies on.
    comboTransporte_->addItems({QStringLiteral("TCP"), QStringLiteral("TLS 1.0"), QStringLiteral("TLS 1.1"),
                                QStringLiteral("TLS 1.2"), QStringLiteral("TLS 1.3")});
    comboAutenticacao_ = new QComboBox;
    comboAutenticacao_->setObjectName(QStringLiteral("comboAutenticacao"));
    // comboAutenticacaoChange tests for index 1; a method added here needs its own rows there, or
    // picking it leaves the table empty.
    comboAutenticacao_->addItems({QStringLiteral("Nenhuma"), QStringLiteral("Basic (user/pass)")});
    listaParametrosAuth_ = new QTableWidget(0, 2);
    listaParametrosAuth_->setObjectName(QStringLiteral("listaParametrosAuth"));
    listaParametrosAuth_->setHorizontalHeaderLabels({QStringLiteral("Parâmetro"), QStringLiteral("Valor")});
    listaParametrosAuth_->horizontalHeader()->setStretchLastSection(true);
    listaParametrosAuth_->verticalHeader()->setVisible(false);
    // The view does not take ownership of a delegate, so the table is also passed as its parent
    // and deletes it.
    listaParametrosAuth_->setItemDelegate(new DelegadoSenha(listaParametrosAuth_));
    listaParametrosAuth_->setMaximumHeight(90);
    editContentType_ = new QLineEdit;
    editContentType_->setObjectName(QStringLiteral("editContentType"));
    memoHeadersAdicionais_ = new widgets::EditTexto;
    memoHeadersAdicionais_->setObjectName(QStringLiteral("memoHeadersAdicionais"));
    memoHeadersAdicionais_->setMaximumHeight(70);

    auto grupo = [](const QString& titulo, QWidget* pagina) {
        auto* g = new QGroupBox(titulo, pagina);
        auto* f = new QFormLayout(g);
        f->setLabelAlignment(Qt::AlignRight);
        return std::make_pair(g, f);
    };
    auto* http = new QWidget;
    auto [servidor, fs] = grupo(QStringLiteral("  Parâmetros do servidor  "), http);
    fs->addRow(QStringLiteral("URL:"), editURL_);
    fs->addRow(QStringLiteral("Transporte:"), comboTransporte_);
    auto [autenticacao, fa] = grupo(QStringLiteral("  Autenticação  "), http);
    fa->addRow(QStringLiteral("Método:"), comboAutenticacao_);
    fa->addRow(QStringLiteral("Parâmetros:"), listaParametrosAuth_);
    auto [header, fh] = grupo(QStringLiteral("  Header HTTP  "), http);
    fh->addRow(QStringLiteral("Content-type:"), editContentType_);
    fh->addRow(QStringLiteral("Headers adicionais:"), memoHeadersAdicionais_);
    payloadEditor_ = new payload::TFrPayloadEditor(http, 313);
    payloadEditor_->setObjectName(QStringLiteral("payloadEditor"));
    auto* lh = new QVBoxLayout(http);
    lh->addWidget(servidor);
    lh->addWidget(autenticacao);
    lh->addWidget(header);
    lh->addWidget(payloadEditor_, 1);
    pageControl_->addTab(http, QStringLiteral("HTTP"));

    editRTCTime_ = new QTimeEdit;
    editRTCTime_->setObjectName(QStringLiteral("editRTCTime"));
    editRTCTime_->setDisplayFormat(QStringLiteral("HH:mm"));
    editRTCTime_->setToolTip(QStringLiteral(
        "Publish value at every hour/minute defined here. This is in sync with controller's RTC."));
    editStartOffset_ = new widgets::EditInteiroCortado;
    editStartOffset_->setObjectName(QStringLiteral("editStartOffset"));
    editStartOffset_->setRange(0, 60);
    editStartOffset_->setToolTip(QStringLiteral(
        "Start offset of the sending times. Sending every hour with an offset of 30 minutes sends at 01:30, "
        "02:30, ..."));
    auto* escrita = new QWidget;
    auto [automatica, fe] = grupo(QStringLiteral("  Escrita automática  "), escrita);
    fe->addRow(QStringLiteral("Tempo:"), kit::ComUnidade(editRTCTime_, QStringLiteral("(horas:minutos)")));
    fe->addRow(QStringLiteral("Atraso inicial:"),
               kit::ComUnidade(editStartOffset_, QStringLiteral("minutos")));
    auto* le = new QVBoxLayout(escrita);
    le->addWidget(automatica);
    le->addStretch();
    pageControl_->addTab(escrita, QStringLiteral("Escrita"));
    pageControl_->setCurrentIndex(0);

    // Connected once the widgets exist: the first item added to an empty combo box moves its index
    // from -1 to 0, and the slot would then run before the table is created.
    connect(comboAutenticacao_, &QComboBox::currentIndexChanged, this, [this] { comboAutenticacaoChange(); });
}

// Appends one row. The name cell cannot be edited, because Aplicar writes it back as the key and
// DelegadoSenha finds the password row by it.
void TFrPropertyEditorWEBS_POST::AdicionarParametro(const QString& nome, const QString& valor) {
    const int linha = listaParametrosAuth_->rowCount();
    listaParametrosAuth_->insertRow(linha);
    auto* item = new QTableWidgetItem(nome);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    listaParametrosAuth_->setItem(linha, 0, item);
    listaParametrosAuth_->setItem(linha, 1, new QTableWidgetItem(valor));
}

// Reads everything that can fail into locals before setting a widget, so false leaves the page
// untouched. Rows are only appended, so it expects the empty table the constructor leaves.
bool TFrPropertyEditorWEBS_POST::Carregar() {
    int transporte = -1;
    int autenticacao = -1;
    qint64 minutos = 0;
    qint64 atraso = 0;
    const QString rtc = Param(*bloco_, "CFG_RTCTIME");
    const QString offset = Param(*bloco_, "CFG_RTCOFFSET");
    // Absent values fall back to TLS 1.3, no authentication, 00:00 and offset 0. The time is in
    // minutes of the day, so 1439 (23:59) is the last one accepted; the offset only has to be a
    // number, as it is clamped below.
    if (!Indice(Valor(*bloco_, "TRANSPORT"), comboTransporte_->count(), kTransporteMaisForte, transporte) ||
        !Indice(Valor(*bloco_, "AUTH_TYPE"), comboAutenticacao_->count(), 0, autenticacao) ||
        (!rtc.isNull() && !kit::TextoParaInteiroEntre(rtc, 0, 24 * 60 - 1, minutos)) ||
        (!offset.isNull() && !kit::TextoParaInteiro(offset, atraso)))
        return false;
    QString texto;
    QString naoLido;
    // Malformed data stops the page, but a payload that is merely unreadable does not: the editor
    // shows the reason below.
    const payload::LeituraPayload lido = payload::LerPayload(*bloco_, Modulo(), texto, &naoLido);
    if (lido == payload::LeituraPayload::Malformado)
        return false;

    editURL_->setText(Valor(*bloco_, "URL"));
    comboTransporte_->setCurrentIndex(transporte);
    {
        // Without the blocker, a stored method 1 would make comboAutenticacaoChange add blank
        // Username and Password rows, and the stored lines would follow them: four rows instead of
        // two.
        const QSignalBlocker sem(comboAutenticacao_);
        comboAutenticacao_->setCurrentIndex(autenticacao);
    }
    for (const QString& linha : payload::RepositorioPayload::Linhas(Valor(*bloco_, "AUTH_PARAMS"))) {
        // Splits at the first '=' only, so "Password=s=3" becomes "Password" and "s=3"; a line
        // without one is a name with an empty value.
        const qsizetype igual = linha.indexOf(u'=');
        AdicionarParametro(igual < 0 ? linha : linha.left(igual),
                           igual < 0 ? QString() : linha.mid(igual + 1));
    }
    editContentType_->setText(Valor(*bloco_, "CONTENT_TYPE"));
    memoHeadersAdicionais_->setPlainText(
        payload::RepositorioPayload::Linhas(Valor(*bloco_, "HEADERS")).join(u'\n'));
    if (lido == payload::LeituraPayload::Lido)
        payloadEditor_->SetPayload(texto);
    else if (lido == payload::LeituraPayload::Ilegivel)
        payloadEditor_->MostrarNaoLido(naoLido);
    // A stored 90 gives 1 and 30, shown as 01:30; Aplicar does the reverse.
    editRTCTime_->setTime(QTime(static_cast<int>(minutos / 60), static_cast<int>(minutos % 60)));
    editStartOffset_->setValue(static_cast<int>(std::clamp<qint64>(atraso, 0, 60)));
    // offsetLido_ gets the stored text after the clamped value is in the spin box, and Aplicar
    // takes the text to write from it.
    if (!offset.isNull())
        offsetLido_.Guardar(editStartOffset_, offset);
    return true;
}

// Drops every row, typed values included, so going from Basic to none and back leaves blank
// credentials.
void TFrPropertyEditorWEBS_POST::comboAutenticacaoChange() {
    listaParametrosAuth_->setRowCount(0);
    if (comboAutenticacao_->currentIndex() != 1)
        return;
    AdicionarParametro(QStringLiteral("Username"), QString());
    AdicionarParametro(QStringLiteral("Password"), QString());
}

// Returns false in every case, so a check in Aplicar can report, move the focus and refuse in one
// statement; a null `foco` leaves the focus where it is.
bool TFrPropertyEditorWEBS_POST::Recusar(QWidget* foco, const QString& texto) {
    kit::MostrarMensagem(this, kit::Icone::Aviso, QString::fromLatin1(kIdentidade.descricao), texto);
    if (foco != nullptr)
        foco->setFocus();
    return false;
}

// The first failed check ends the method, so the user gets one message at a time: blank or
// unselected fields first, then characters that cannot be stored, then the scheme against the
// transport.
bool TFrPropertyEditorWEBS_POST::Aplicar() {
    if (editURL_->text().trimmed().isEmpty())
        return Recusar(editURL_, CampoVazio(QStringLiteral("URL")));
    if (comboTransporte_->currentIndex() < 0)
        return Recusar(comboTransporte_, SemSelecao(QStringLiteral("Transporte")));
    if (comboAutenticacao_->currentIndex() < 0)
        return Recusar(comboAutenticacao_, SemSelecao(QStringLiteral("Método de autenticação")));
    if (editContentType_->text().trimmed().isEmpty())
        return Recusar(editContentType_, CampoVazio(QStringLiteral("Content-type")));
    const int linhas = listaParametrosAuth_->rowCount();
    // QTableWidget::item returns null for a cell that was never set; such a cell reads as empty.
    const auto celula = [this](int linha, int coluna) {
        const QTableWidgetItem* item = listaParametrosAuth_->item(linha, coluna);
        return item != nullptr ? item->text() : QString();
    };
    // Values are required only under an authentication method. Rows loaded together with method 0
    // may be blank and are still written below.
    if (comboAutenticacao_->currentIndex() >= 1)
        for (int i = 0; i < linhas; ++i)
            if (celula(i, 1).trimmed().isEmpty())
                return Recusar(nullptr, QStringLiteral("Necessário informar o valor de %1 no campo '%2'")
                                            .arg(celula(i, 0), QStringLiteral("Parâmetros de autenticação")));
    // A repository entry not read and left alone stays the block's payload.
    const bool gravarPayload = payloadEditor_->TextoParaGravar();
    const QString texto = payloadEditor_->GetPayload();
    if (gravarPayload && texto.trimmed().isEmpty())
        return Recusar(payloadEditor_->Memo(), CampoVazio(QStringLiteral("Payload")));
    std::vector<std::pair<QString, QString>> textos = {
        {QStringLiteral("URL"), editURL_->text()},
        {QStringLiteral("Content-type"), editContentType_->text()},
        {QStringLiteral("Headers adicionais"), memoHeadersAdicionais_->toPlainText()}};
    for (int i = 0; i < linhas; ++i) {
        textos.emplace_back(QStringLiteral("Parâmetros de autenticação"), celula(i, 0));
        textos.emplace_back(QStringLiteral("Parâmetros de autenticação"), celula(i, 1));
    }
    textos.emplace_back(QStringLiteral("Payload"), texto);
    if (const QString erro = kit::RecusaTextos(textos); !erro.isEmpty())
        return Recusar(nullptr, erro);
    // The scheme of the URL says which transport the server expects.
    const QString url = editURL_->text().trimmed();
    const bool tls = comboTransporte_->currentIndex() > 0;
    if (tls && url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        return Recusar(comboTransporte_,
                       QStringLiteral("A URL começa com \"http://\", mas o transporte escolhido é "
                                      "%1: use \"https://\" ou o transporte TCP.")
                           .arg(comboTransporte_->currentText()));
    if (!tls && url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        return Recusar(comboTransporte_,
                       QStringLiteral("A URL começa com \"https://\", mas o transporte escolhido é "
                                      "TCP: use \"http://\" ou um transporte TLS."));

    QString parametros;
    // Each row ends in CRLF, the last one too: "Username=ana\r\nPassword=s=3\r\n". With no rows
    // the text is empty and replaces the stored parameters.
    for (int i = 0; i < linhas; ++i)
        parametros += celula(i, 0) + u'=' + celula(i, 1) + QStringLiteral("\r\n");
    const auto escrever = [this](const char* nome, const QString& valor) {
        bloco_->SetValorParamModulo(Modulo(), QLatin1String(nome), valor);
    };
    escrever("URL", editURL_->text());
    escrever("TRANSPORT", QString::number(comboTransporte_->currentIndex()));
    escrever("AUTH_TYPE", QString::number(comboAutenticacao_->currentIndex()));
    escrever("AUTH_PARAMS", parametros);
    escrever("CONTENT_TYPE", editContentType_->text());
    escrever("HEADERS", CrLf(memoHeadersAdicionais_->toPlainText()));
    if (gravarPayload)
        escrever("payload_data", payload::PayloadParaHex(texto));
    const QTime t = editRTCTime_->time();
    bloco_->SetValorParam(QStringLiteral("CFG_RTCTIME"), QString::number(t.hour() * 60 + t.minute()));
    bloco_->SetValorParam(QStringLiteral("CFG_RTCOFFSET"), offsetLido_.Texto(editStartOffset_));
    return true;
}

} // namespace webs
