/*
 * Lays out a modal message box and sizes it to its text. A derived constructor passes the text,
 * calls Configurar for the look, then AddBotao for its buttons, and may name the ones Escape and
 * Enter press. A button ends the dialog through done() with its own code, which exec() returns.
 * Close requests are ignored, and Escape becomes a click on the named button.
 */
#include "TFormGeral.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include "EditTexto.h"
#include "diagram/TelaQt.h"

namespace {
constexpr int kLarguraMemo = 330;
} // namespace

TFormGeral::TFormGeral(QWidget* dono, const QString& texto) : QDialog(dono) {
    // With CustomizeWindowHint only the listed decorations are asked for: a title bar, but no
    // close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(8, 8, 8, 8);
    auto* topo = new QHBoxLayout;
    JvImage1 = new QLabel(this);
    JvImage1->setFixedSize(64, 64);
    topo->addWidget(JvImage1, 0, Qt::AlignTop);
    Panel1 = new QFrame(this);
    Panel1->setAutoFillBackground(true);
    Panel1->setEnabled(false); // the text cannot be selected
    auto* lp = new QVBoxLayout(Panel1);
    lp->setContentsMargins(4, 4, 4, 4);
    lbMsg = new widgets::EditTexto(Panel1);
    lbMsg->setReadOnly(true);
    lbMsg->setFrameShape(QFrame::NoFrame);
    lbMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lbMsg->viewport()->setAutoFillBackground(false);
    lp->addWidget(lbMsg);
    Panel1->setFixedSize(kLarguraMemo, kAlturaPainel);
    topo->addWidget(Panel1);
    raiz->addLayout(topo);
    botoes_ = new QHBoxLayout;
    botoes_->addStretch();
    raiz->addLayout(botoes_);
    // The dialog follows its layout's size hint and cannot be resized by the user, so a taller
    // panel makes a taller box.
    raiz->setSizeConstraint(QLayout::SetFixedSize);
    // Goes last, as it needs both the memo and the panel.
    SetTexto(texto);
}

void TFormGeral::Configurar(const QString& titulo, int corPainel, const QString& icone) {
    setWindowTitle(titulo);
    QPalette p = Panel1->palette();
    p.setColor(QPalette::Window, dgr::CorQt(corPainel));
    p.setColor(QPalette::Base, dgr::CorQt(corPainel));
    // Panel1 is disabled, so its memo draws with the Disabled colours; without this the text would
    // be greyed.
    p.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    Panel1->setPalette(p);
    // Any name other than these three gets the information picture.
    const QStyle::StandardPixmap sp = icone == u"erro"       ? QStyle::SP_MessageBoxCritical
                                      : icone == u"aviso"    ? QStyle::SP_MessageBoxWarning
                                      : icone == u"pergunta" ? QStyle::SP_MessageBoxQuestion
                                                             : QStyle::SP_MessageBoxInformation;
    JvImage1->setPixmap(style()->standardIcon(sp).pixmap(64, 64));
}

QPushButton* TFormGeral::AddBotao(const QString& texto, int resultado) {
    auto* b = new QPushButton(texto, this);
    // Enter presses the button that has the focus, else the first one unless the box names another.
    if (padrao_ == nullptr)
        SetBotaoPadrao(b);
    connect(b, &QPushButton::clicked, this, [this, resultado] { done(resultado); });
    botoes_->addWidget(b);
    return b;
}

void TFormGeral::SetBotaoEscape(QPushButton* botao) {
    cancelar_ = botao;
}

void TFormGeral::SetBotaoPadrao(QPushButton* botao) {
    padrao_ = botao;
    botao->setDefault(true);
    botao->setFocus();
}

void TFormGeral::SetTexto(const QString& texto) {
    lbMsg->setPlainText(texto);
    AjustarAltura();
}

int TFormGeral::LinhasTexto() const {
    // Laid out as the memo lays it out, at its width: a word longer than a line (a path, a library's
    // symbol in the loader's words) is broken anywhere, not left to run past the panel's bottom.
    QTextDocument doc;
    doc.setDefaultFont(lbMsg->font());
    doc.setDocumentMargin(lbMsg->document()->documentMargin());
    QTextOption opcao = doc.defaultTextOption();
    opcao.setWrapMode(lbMsg->wordWrapMode());
    doc.setDefaultTextOption(opcao);
    doc.setPlainText(lbMsg->toPlainText());
    // The 8 pixels are the panel layout's left and right margins of 4, which leaves 322 for the
    // text. The size() call below makes the document lay itself out, so that the line counts are
    // ready.
    doc.setTextWidth(kLarguraMemo - 8);
    (void)doc.size();
    int linhas = 0;
    // A block is one paragraph and may wrap to several rows; an empty one still counts as one row.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        linhas += std::max(1, b.layout()->lineCount());
    return linhas;
}

void TFormGeral::AjustarAltura() {
    const int linhas = LinhasTexto();
    // Up to four rows fit the design height. Five give 5 * 15 - 60 = 15 extra pixels, so the panel
    // is 69 + 15 = 84 high. Counting from the total each time lets a shorter text shrink the box
    // again.
    extra_ = linhas > 4 ? linhas * kAlturaLinha - 60 : 0;
    Panel1->setFixedHeight(kAlturaPainel + extra_);
    adjustSize();
}

void TFormGeral::closeEvent(QCloseEvent* e) {
    e->ignore();
}

// QDialog calls this on Escape. The base version is not called, so the dialog ends with the code
// of the clicked button, or stays open when none was named.
void TFormGeral::reject() {
    if (cancelar_ != nullptr)
        cancelar_->click();
}
