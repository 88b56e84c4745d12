/*
 * Shows the progress of a SequenciaDownload in a modal window, one row per line of the sequence.
 * The constructor builds the rows and then starts the sequence, which reports back through three
 * callbacks: progress and status, which find their row by index, and the end. Until the end
 * arrives, Cancelar and Esc only ask the sequence to stop and a close request is refused;
 * afterwards OK is enabled and the window may close. The sequence is held by reference, so it must
 * outlive the window's use of it.
 */
#include "TFormStatusDownload.h"

#include "BotoesDialogo.h"

#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kAguardando = QStringLiteral("Aguardando");

// The header and the rows share their column widths, so the captions stand over their columns.
void Colunas(QGridLayout* grade) {
    const int larguras[] = {140, 110, 130};
    for (int c = 0; c < 3; ++c) {
        grade->setColumnMinimumWidth(c, larguras[c]);
        grade->setColumnStretch(c, 0);
    }
    // Only the status column stretches, so it takes all the width the other three leave.
    grade->setColumnStretch(3, 1);
}

} // namespace

TFormStatusDownload::TFormStatusDownload(QWidget* dono, SequenciaDownload& sequencia)
    : QDialog(dono), sequencia_(sequencia) {
    setObjectName(QStringLiteral("FormStatusDownload"));
    setWindowTitle(QStringLiteral("Status de Download"));
    // No title-bar buttons: OK is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    resize(760, 300);

    auto* layout = new QVBoxLayout(this);
    auto* cabecalho = new QGridLayout;
    const char* titulos[] = {"Equipamento", "Endereço", "Progresso", "Status"};
    for (int c = 0; c < 4; ++c) {
        auto* l = new QLabel(QString::fromUtf8(titulos[c]), this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        cabecalho->addWidget(l, 0, c);
    }
    Colunas(cabecalho);
    // The rows sit inside the scroll box's frame.
    const int margem = 2 * QFrame().frameWidth() + 9;
    cabecalho->setContentsMargins(margem, 0, margem, 0);
    layout->addLayout(cabecalho);
    sboxStatus = new QScrollArea(this);
    sboxStatus->setObjectName(QStringLiteral("sboxStatus"));
    // The rows' widget follows the width of the scroll area, which lets the status column stretch
    // and its long texts wrap.
    sboxStatus->setWidgetResizable(true);
    layout->addWidget(sboxStatus, 1);

    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarPrimeiro, this);
    btCancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btOk = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setEnabled(false);
    btOk->setDefault(true);
    layout->addWidget(botoes);
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    // accept() depends on terminou_ as well as on the button being enabled, so the dialog cannot
    // be accepted before the end.
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (terminou_)
            accept();
    });

    // The rows must exist before Iniciar: a report arriving while it runs would otherwise find
    // empty vectors and be dropped by the range checks.
    CriarLinhas();
    // The callbacks capture this, so they may be called only while the window exists.
    sequencia_.Iniciar({[this](int i, int v) { AoProgresso(i, v); },
                        [this](int i, const QString& t, int cor) { AoStatus(i, t, cor); },
                        [this] { AoTerminar(); }});
}

TFormStatusDownload::~TFormStatusDownload() = default;

// Row i of the grid, entry i of enderecos_, progresso_ and status_, and line i of the sequence are
// the same line; the callbacks depend on that. The vectors are only appended to, so a second call
// would break the match.
void TFormStatusDownload::CriarLinhas() {
    auto* conteudo = new QWidget(sboxStatus);
    auto* grade = new QGridLayout(conteudo);
    const auto& linhas = sequencia_.Linhas();
    const int n = static_cast<int>(linhas.size());
    for (int i = 0; i < n; ++i) {
        const SequenciaDownload::Linha& l = linhas[static_cast<std::size_t>(i)];
        grade->addWidget(new QLabel(l.nome, conteudo), i, 0);
        auto* endereco = new QLabel(l.endereco, conteudo);
        grade->addWidget(endereco, i, 1);
        enderecos_.push_back(endereco);
        auto* barra = new QProgressBar(conteudo);
        barra->setRange(0, 100);
        barra->setValue(0);
        barra->setTextVisible(true);
        barra->setFormat(QStringLiteral("%p%"));
        grade->addWidget(barra, i, 2);
        progresso_.push_back(barra);
        auto* status = new QLabel(kAguardando, conteudo);
        // A failure's reason can be long and hold several lines: the row grows to show it whole.
        status->setWordWrap(true);
        grade->addWidget(status, i, 3);
        status_.push_back(status);
    }
    Colunas(grade);
    // An empty row after the last one takes the spare height, which keeps a few rows together at
    // the top instead of spreading them out.
    grade->setRowStretch(n, 1);
    // The scroll area takes ownership of the widget and, with it, of the labels and bars the
    // vectors point to.
    sboxStatus->setWidget(conteudo);
}

// This only passes the request on. The window stays open until the sequence reports its end
// through AoTerminar.
void TFormStatusDownload::btCancelarClick() {
    sequencia_.Cancelar();
}

// An index without a row is ignored. A value outside 0 to 100 leaves the bar where it was, as
// QProgressBar does not accept it.
void TFormStatusDownload::AoProgresso(int linha, int percentual) {
    if (linha >= 0 && linha < static_cast<int>(progresso_.size()))
        progresso_[static_cast<std::size_t>(linha)]->setValue(percentual);
}

void TFormStatusDownload::AoStatus(int linha, const QString& texto, int cor) {
    if (linha < 0 || linha >= static_cast<int>(status_.size()))
        return;
    QLabel* l = status_[static_cast<std::size_t>(linha)];
    l->setText(texto);
    // The colour arrives as 0x00BBGGRR.
    const QColor c(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
    // Red is the lowest byte: 0x0000FF gives red and 0xFF0000 blue. The palette is a copy, so it
    // has to be set back, and only this label changes colour.
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

// Turning btCancelar off also makes Esc do nothing from here on, since reject() acts only while
// that button is enabled.
void TFormStatusDownload::AoTerminar() {
    terminou_ = true;
    btCancelar->setEnabled(false);
    btOk->setEnabled(true);
}

// QDialog::reject() is deliberately not called, as it would hide the window while the sequence is
// still running.
void TFormStatusDownload::reject() {
    // Esc asks to stop, as Cancelar does; only OK closes it, at the end.
    if (btCancelar->isEnabled())
        btCancelar->click();
}

// Replaces QDialog's handling, which would go through reject(). A close request from the window
// system is turned down while the sequence runs and lets the window close once it has ended.
void TFormStatusDownload::closeEvent(QCloseEvent* e) {
    if (terminou_)
        e->accept();
    else
        e->ignore();
}
