/*
 * Builds the payload editing widget and moves text between its memo, the repository and files. The
 * memo holds the text: the imports fill it, and GetPayload and ExportarArquivo read it. `naoLido_`
 * marks an entry that could not be read, and the next change of the memo's text clears it, so
 * MostrarNaoLido has to come after any SetPayload that is not meant to clear the mark.
 */
#include "TFrPayloadEditor.h"

#include <QFile>
#include <QFileDialog>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

#include "EditTexto.h"
#include "GravacaoKit.h"
#include "RepositorioPayload.h"
#include "RotuloMotivo.h"
#include "ServicoMensagens.h"
#include "TformSelecionarPayloadRepositorio.h"
#include "Windows1252.h"

namespace payload {

namespace {

// One chooser shared by all editors and made on first use; replacing it through
// DefinirEscolhaArquivo also affects editors already open.
TFrPayloadEditor::EscolhaArquivo& Escolha() {
    static TFrPayloadEditor::EscolhaArquivo escolha = [](QWidget* dono, bool salvar) {
        return salvar ? QFileDialog::getSaveFileName(dono) : QFileDialog::getOpenFileName(dono);
    };
    return escolha;
}

} // namespace

void TFrPayloadEditor::DefinirEscolhaArquivo(EscolhaArquivo escolha) {
    Escolha() = std::move(escolha);
}

TFrPayloadEditor::TFrPayloadEditor(QWidget* dono, int altura) : QWidget(dono) {
    setObjectName(QStringLiteral("TFrPayloadEditor"));
    setFont(QFont(QStringLiteral("DejaVu Sans"), 8));
    resize(397, altura);
    auto* grupo = new QGroupBox(QStringLiteral("  Payload  "), this);
    memoPayload_ = new widgets::EditTexto;
    memoPayload_->setObjectName(QStringLiteral("memoPayload"));
    memoPayload_->setMinimumSize(120, 80);
    auto botao = [&](const char* nome, const QString& texto, void (TFrPayloadEditor::*acao)()) {
        auto* b = new QPushButton(texto);
        b->setObjectName(QLatin1String(nome));
        // At least the drawn 110 by 36; larger where our font makes a caption longer, so every
        // caption reads whole (the column takes the widest).
        b->setMinimumSize(110, 36);
        connect(b, &QPushButton::clicked, this, acao);
        return b;
    };
    auto* botoes = new QVBoxLayout;
    botoes->addWidget(botao("btnRepositorio", QStringLiteral("Importar do\nrepositório..."),
                            &TFrPayloadEditor::ImportarRepositorio));
    botoes->addWidget(
        botao("btnImportar", QStringLiteral("Importar do arquivo..."), &TFrPayloadEditor::ImportarArquivo));
    botoes->addWidget(
        botao("btnExportar", QStringLiteral("Exportar para arquivo..."), &TFrPayloadEditor::ExportarArquivo));
    botoes->addStretch();
    // The label and the memo have no parent yet; adding `texto` to the group's layout below makes
    // them children of `grupo`, which then owns them.
    motivo_ = RotuloMotivo();
    auto* texto = new QVBoxLayout;
    texto->addWidget(motivo_);
    texto->addWidget(memoPayload_, 1);
    auto* l = new QHBoxLayout(grupo);
    l->addLayout(texto, 1);
    l->addLayout(botoes);
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(4, 4, 4, 4);
    raiz->addWidget(grupo);
}

// Linhas drops the final break, so it is put back: "a\r\n" becomes "a\n" in the memo, and
// GetPayload returns "a\r\n" again.
void TFrPayloadEditor::SetPayload(const QString& texto) {
    memoPayload_->setPlainText(
        RepositorioPayload::Linhas(texto).join(u'\n') +
        (texto.endsWith(u'\n') || texto.endsWith(u'\r') ? QStringLiteral("\n") : QString()));
}

void TFrPayloadEditor::MostrarNaoLido(const QString& motivo) {
    motivo_->setText(motivo);
    motivo_->show();
    // The connection below serves a single change, so once cleared the mark stays off until this
    // method is called again.
    naoLido_ = true;
    // Any text the user gives (typed, imported) is the block's new payload.
    connect(
        memoPayload_, &QPlainTextEdit::textChanged, this, [this] { naoLido_ = false; },
        Qt::SingleShotConnection);
}

QString TFrPayloadEditor::GetPayload() const {
    QString t = memoPayload_->toPlainText();
    // CR LF is reduced first, or its LF would be expanded again into CR CR LF.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

void TFrPayloadEditor::ImportarRepositorio() {
    TformSelecionarPayloadRepositorio picker(this);
    // SetPayload keeps an ending CR LF of the entry as an empty last line; a cancelled picker
    // leaves the memo as it is.
    if (picker.exec() == TformSelecionarPayloadRepositorio::kOk)
        SetPayload(picker.TextoEscolhido());
}

void TFrPayloadEditor::ImportarArquivo() {
    const QString caminho = Escolha()(this, false);
    if (caminho.isEmpty())
        return;
    QString texto, erro;
    // A failed read leaves both the memo and `naoLido_` as they were.
    if (!RepositorioPayload::LerArquivo(caminho, texto, &erro)) {
        kit::MostrarMensagem(this, kit::Icone::Erro, QStringLiteral("Payload"), erro);
        return;
    }
    // No final break is put back here, unlike in SetPayload: "a" is exported as "a\r\n" and has to
    // return as "a".
    memoPayload_->setPlainText(RepositorioPayload::Linhas(texto).join(u'\n'));
}

void TFrPayloadEditor::ExportarArquivo() {
    const QString caminho = Escolha()(this, true);
    if (caminho.isEmpty())
        return;
    // Every line of the text, a final empty one too: what is exported is imported back the same.
    const QByteArray bytes = RepositorioPayload::BytesDoEditor(memoPayload_->toPlainText());
    QString erro;
    // No condition on the replaced file is passed, as Salvar does with `lido`: asking before
    // overwriting is the chooser's part.
    if (!kit::GravarArquivo(caminho, bytes, &erro))
        kit::MostrarMensagem(this, kit::Icone::Erro, QStringLiteral("Payload"), erro);
}

} // namespace payload
