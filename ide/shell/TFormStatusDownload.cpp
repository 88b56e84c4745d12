/*
 * Shows one row per project of the group and downloads the projects in turn over a single link.
 * The constructor builds the rows and starts the first download; from then on the link's callbacks
 * drive everything, with the end of one download starting the next. The index atual_ ties them
 * together: it picks the project to send and the row that progress and status are written to, so a
 * download's reports must come before its end. Cancelling only sets a flag, read when the current
 * download ends.
 */
#include "TFormStatusDownload.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ContratoInterface.h"
#include "DebugExe.h"
#include "ErroSessao.h"
#include "GrupoProjetos.h"
#include "Opcoes.h"
#include "ProjetoExe.h"

namespace {

// Also the mark of a row not yet reached: AoTerminar compares the label's text with it to find the
// rows to cancel.
const QString kAguardando = QStringLiteral("Aguardando");

// The header and the rows share their column widths, so the captions stand over their columns.
void Colunas(QGridLayout* grade) {
    const int larguras[] = {140, 110, 130};
    for (int c = 0; c < 3; ++c) {
        grade->setColumnMinimumWidth(c, larguras[c]);
        grade->setColumnStretch(c, 0);
    }
    // The status column takes all the width left over, since its texts vary in length.
    grade->setColumnStretch(3, 1);
}

} // namespace

TFormStatusDownload::TFormStatusDownload(QWidget* dono, GrupoProjetos* grupo, DebugExe* link)
    : QDialog(dono), grupo_(grupo), link_(link) {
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
    sboxStatus->setWidgetResizable(true);
    layout->addWidget(sboxStatus, 1);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btOk->setEnabled(false);
    botoes->addWidget(btCancelar);
    botoes->addWidget(btOk);
    layout->addLayout(botoes);
    connect(btCancelar, &QPushButton::clicked, this, [this] { btCancelarClick(); });
    connect(btOk, &QPushButton::clicked, this, [this] {
        if (terminou_)
            accept();
    });

    // The rows must exist first: IniciarProximo compares atual_ with the number of rows and would
    // take an empty list for a finished run.
    CriarLinhas();
    IniciarProximo();
}

TFormStatusDownload::~TFormStatusDownload() = default;

QString TFormStatusDownload::FormatarEndereco(const QString& nomeInterface, unsigned endereco) {
    // Only a package the settings registered from "Interfaces", by its bare name.
    const InterfaceConfig* cfg =
        nomeInterface.isEmpty() ? nullptr : Opcoes::GetInstancia()->GetInterfaceConfig(nomeInterface);
    // Each missing piece falls through to the decimal form: no configuration, no loaded package,
    // no exported function or a null text.
    if (cfg && cfg->pacote) {
        auto formatar =
            reinterpret_cast<FnFormatAddress>(cfg->pacote->resolve(contrato_interface::kFormatAddress));
        if (formatar) {
            const char* texto = formatar(endereco);
            if (texto)
                return QString::fromUtf8(texto);
        }
    }
    return QString::number(endereco);
}

void TFormStatusDownload::CriarLinhas() {
    auto* conteudo = new QWidget(sboxStatus);
    auto* grade = new QGridLayout(conteudo);
    const int n = grupo_ ? grupo_->GetNumProjetos() : 0;
    for (int i = 0; i < n; ++i) {
        // A project of another kind still gets a row, with an empty address, so that row i stays
        // project i of the group.
        const auto* p = dynamic_cast<const ProjetoExe*>(grupo_->GetProjeto(i));
        const QString nome = grupo_->GetProjeto(i)->GetNome();
        grade->addWidget(new QLabel(nome, conteudo), i, 0);
        auto* endereco =
            new QLabel(p ? FormatarEndereco(p->nomeInterface, p->endereco) : QString(), conteudo);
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
        grade->addWidget(status, i, 3);
        status_.push_back(status);
    }
    Colunas(grade);
    // The empty row after the last one absorbs the spare height and keeps the others packed at the
    // top.
    grade->setRowStretch(n, 1);
    sboxStatus->setWidget(conteudo);
}

void TFormStatusDownload::IniciarProximo() {
    if (atual_ >= static_cast<int>(status_.size())) {
        AoTerminar(QString()); // nothing to download: OK at once
        return;
    }
    auto* p = dynamic_cast<ProjetoExe*>(grupo_->GetProjeto(atual_));
    QString erro;
    // Without a link, or for a project that is not a ProjetoExe, the row shows just a dash.
    if (!p || !link_) {
        erro = QStringLiteral("-");
    } else {
        try {
            // Once started, the download reports through these callbacks, so the function returns
            // here and AoTerminar moves the queue on.
            link_->IniciarDownload(
                GrupoProjetos::SessaoDe(*p), false, [this](int v) { AoProgresso(v); },
                [this](const QString& t, int cor) { AoStatus(t, cor); },
                [this](const QString& t) { AoTerminar(t); });
            return;
        } catch (const ErroSessao& e) {
            erro = e.Texto();
        } catch (const std::exception& e) {
            erro = QString::fromUtf8(e.what());
        }
    }
    // It never started: its row shows why and the next one goes on.
    AoStatus(erro, 0xFF);
    // This calls back into IniciarProximo, so consecutive failures nest one level each until a
    // download starts or the rows run out.
    AoTerminar(erro);
}

void TFormStatusDownload::btCancelarClick() {
    // The running download is not interrupted; its row goes on being updated until it ends.
    cancelar_ = true;
}

void TFormStatusDownload::AoProgresso(int percentual) {
    if (atual_ < static_cast<int>(progresso_.size()))
        progresso_[static_cast<std::size_t>(atual_)]->setValue(percentual);
}

void TFormStatusDownload::AoStatus(const QString& texto, int cor) {
    if (atual_ >= static_cast<int>(status_.size()))
        return;
    QLabel* l = status_[static_cast<std::size_t>(atual_)];
    l->setText(texto);
    // The colour arrives as 0x00BBGGRR.
    const QColor c(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, c);
    l->setPalette(pal);
}

void TFormStatusDownload::AoTerminar(const QString&) {
    if (terminou_)
        return;
    // With three rows, the end of the last one takes atual_ from 2 to 3, which closes the run.
    // With no rows it goes from 0 to 1 and closes it too.
    ++atual_;
    if (atual_ >= static_cast<int>(status_.size()) || cancelar_) {
        // If the second of three downloads was running, the third still reads as waiting and is
        // marked cancelled, while rows that already show another status keep it.
        if (cancelar_)
            for (QLabel* l : status_)
                if (l->text() == kAguardando)
                    l->setText(QStringLiteral("Cancelado"));
        terminou_ = true;
        btCancelar->setEnabled(false);
        btOk->setEnabled(true);
        return;
    }
    IniciarProximo();
}

void TFormStatusDownload::reject() {
    // Esc does not close it; OK does, at the end.
}

// QDialog's own handler goes through reject(), which does nothing here, so the decision is made
// directly from terminou_.
void TFormStatusDownload::closeEvent(QCloseEvent* e) {
    if (terminou_)
        e->accept();
    else
        e->ignore();
}
