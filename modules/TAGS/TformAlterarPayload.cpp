/*
 * Asks for a payload's name and text and hands them to the caller without touching the repository
 * itself. The caller runs exec, compares the result with kSalvar and only then reads Nome and
 * Texto. Salvar closes the dialog only when both fields pass its checks.
 */
#include "TformAlterarPayload.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "BotoesDialogo.h"
#include "EditTexto.h"
#include "RepositorioPayload.h"
#include "ServicoMensagens.h"

namespace tags {

TformAlterarPayload::TformAlterarPayload(QWidget* dono, const QString& nome, const QString& texto)
    : QDialog(dono) {
    setObjectName(QStringLiteral("TformAlterarPayload"));
    setWindowTitle(QStringLiteral("Alterar PAYLOAD"));
    resize(698, 402);
    editName_ = new QLineEdit(nome);
    editName_->setObjectName(QStringLiteral("editName"));
    editName_->setFixedWidth(181);
    // A given name marks a change of an existing entry: the field is locked and painted in the
    // button colour to look it.
    if (!nome.isEmpty()) {
        editName_->setReadOnly(true);
        editName_->setBackgroundRole(QPalette::Button);
        QPalette p = editName_->palette();
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        editName_->setPalette(p);
    }
    payloadData_ = new widgets::EditTexto;
    payloadData_->setObjectName(QStringLiteral("payloadData"));
    payloadData_->setFont(QFont(QStringLiteral("Liberation Mono"), 11));
    payloadData_->setPlainText(payload::RepositorioPayload::Linhas(texto).join(u'\n'));
    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarAEsquerda, this);
    auto* cancelar = botoes->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancelar->setObjectName(QStringLiteral("btnCancelar"));
    auto* salvar = botoes->addButton(QStringLiteral("Salvar"), QDialogButtonBox::AcceptRole);
    salvar->setObjectName(QStringLiteral("btnSalvar"));
    salvar->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The click goes to Salvar and not to accept, so refused input leaves the dialog open with
    // what was typed.
    connect(salvar, &QPushButton::clicked, this, &TformAlterarPayload::Salvar);
    auto* nomeLinha = new QHBoxLayout;
    nomeLinha->addWidget(new QLabel(QStringLiteral("Nome:")));
    nomeLinha->addWidget(editName_);
    nomeLinha->addStretch();
    auto* l = new QVBoxLayout(this);
    l->addLayout(nomeLinha);
    l->addWidget(new QLabel(QStringLiteral("Payload:")));
    l->addWidget(payloadData_, 1);
    l->addWidget(botoes);
}

void TformAlterarPayload::reject() {
    // QDialog's own reject would end with 0; this ends with kCancelar, 2, for Escape and the
    // button alike.
    done(kCancelar);
}

QString TformAlterarPayload::Nome() const {
    return editName_->text();
}

QString TformAlterarPayload::Texto() const {
    // Lines come back separated by a plain newline, whatever line ends the text was given with.
    return payloadData_->toPlainText();
}

void TformAlterarPayload::Salvar() {
    // A name becomes a file name: one visible file of the repository's folder, nothing else.
    if (editName_->text().trimmed().isEmpty() ||
        !payload::RepositorioPayload::NomeValido(editName_->text())) {
        // Trimming serves the check alone: Nome returns the name as typed.
        kit::MostrarMensagem(this, kit::Icone::Aviso, windowTitle(), QStringLiteral("Nome inválido"));
        return;
    }
    // A payload of only spaces and line breaks counts as empty; any other text is kept with its
    // outer blanks.
    if (payloadData_->toPlainText().trimmed().isEmpty()) {
        kit::MostrarMensagem(this, kit::Icone::Aviso, windowTitle(), QStringLiteral("Payload inválido"));
        return;
    }
    done(kSalvar);
}

} // namespace tags
