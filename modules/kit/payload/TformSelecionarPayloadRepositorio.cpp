/*
 * Shows a dialog in which the user picks one stored payload by name and sees its text before
 * accepting. A change of the combo's index runs AtualizarPreview, which loads the entry into the
 * read-only memo, and TextoEscolhido later reads the result back from that memo rather than from
 * the repository. Confirmar closes the dialog only while an entry is chosen, so a failed load
 * resets the index to -1 to keep OK from succeeding.
 */
#include "TformSelecionarPayloadRepositorio.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "BotoesDialogo.h"
#include "EditTexto.h"
#include "ServicoMensagens.h"

namespace payload {

TformSelecionarPayloadRepositorio::TformSelecionarPayloadRepositorio(QWidget* dono,
                                                                     RepositorioPayload repositorio)
    : QDialog(dono), repositorio_(std::move(repositorio)) {
    setObjectName(QStringLiteral("TformSelecionarPayloadRepositorio"));
    setWindowTitle(QStringLiteral("Selecionar payload"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    resize(366, 306);
    comboPayload_ = new QComboBox;
    comboPayload_->setObjectName(QStringLiteral("comboPayload"));
    memoConteudo_ = new widgets::EditTexto;
    memoConteudo_->setObjectName(QStringLiteral("memoConteudo"));
    memoConteudo_->setReadOnly(true);
    memoConteudo_->setEnabled(false);
    memoConteudo_->setMinimumSize(269, 193);
    auto* separador = new QFrame;
    separador->setFrameShape(QFrame::HLine);
    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarAEsquerda, this);
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    // Bound to the base method, yet the call is virtual and lands in this class's reject, so the
    // result is kCancelar (2) and not QDialog's 0.
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &TformSelecionarPayloadRepositorio::Confirmar);
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Payload:")));
    l->addWidget(comboPayload_);
    l->addWidget(new QLabel(QStringLiteral("Conteúdo:")));
    l->addWidget(memoConteudo_, 1);
    l->addWidget(separador);
    l->addWidget(botoes);

    // Filled before the connection: addItems on an empty combo selects its first entry, and the
    // signal would load it. Index -1 then leaves nothing chosen.
    comboPayload_->addItems(repositorio_.Listar());
    comboPayload_->setCurrentIndex(-1);
    connect(comboPayload_, &QComboBox::currentIndexChanged, this,
            &TformSelecionarPayloadRepositorio::AtualizarPreview);
    AtualizarPreview();
}

void TformSelecionarPayloadRepositorio::AtualizarPreview() {
    memoConteudo_->clear();
    if (comboPayload_->currentIndex() < 0)
        return;
    QString texto;
    QString erro;
    if (repositorio_.Carregar(comboPayload_->currentText(), texto, &erro)) {
        // Each line gets its break back, so "a\r\nb\r\n" shows as "a\nb\n". An empty text is kept
        // apart, since the join would turn it into one blank line.
        memoConteudo_->setPlainText(texto.isEmpty() ? QString()
                                                    : RepositorioPayload::Linhas(texto).join(u'\n') + u'\n');
        return;
    }
    // An entry that went away or cannot be read any more since it was listed: said, and no longer
    // chosen, so that OK never takes an empty payload for it.
    comboPayload_->setCurrentIndex(-1);
    // The reset above has already re-entered this method through the signal and returned at the
    // index check, with the memo cleared, so the failure is told once.
    kit::MostrarMensagem(this, kit::Icone::Erro, windowTitle(), erro);
}

QString TformSelecionarPayloadRepositorio::TextoEscolhido() const {
    QString t = memoConteudo_->toPlainText();
    // The memo separates lines with a bare \n, while payloads use CRLF: "a\nb\n" leaves as
    // "a\r\nb\r\n".
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void TformSelecionarPayloadRepositorio::reject() {
    done(kCancelar);
}

void TformSelecionarPayloadRepositorio::Confirmar() {
    if (comboPayload_->currentIndex() < 0) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, windowTitle(),
                             QStringLiteral("É necessário selecionar um payload"));
        return;
    }
    done(kOk);
}

} // namespace payload
