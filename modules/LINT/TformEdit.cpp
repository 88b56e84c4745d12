/*
 * Asks for one IN and one OUT and hands them back as text in the form the block stores. The caller
 * runs the dialog and reads TextoIN and TextoOUT after it is accepted.
 */
#include "TformEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>

#include "BotoesDialogo.h"
#include "CampoReal.h"

namespace lint {

namespace {

// Read with "," or ".", whatever the machine's locale: a plain spin box takes the other one as a
// group separator and reads "2.5" as 25.
kit::CampoReal* Campo(const QString& nome, QWidget* dono) {
    auto* e = new kit::CampoReal(dono);
    e->setObjectName(nome);
    e->SetCasas(1);
    return e;
}

QString Texto(const kit::CampoReal* e) {
    // QString::number writes a "." in any locale, so swapping it for "," gives the same stored
    // text on each machine: 12.34 becomes "12,3".
    return QString::number(e->value(), 'f', 1).replace(u'.', u',');
}

} // namespace

TformEdit::TformEdit(QWidget* dono) : QDialog(dono) {
    setWindowTitle(QStringLiteral("Values edit"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    editIN = Campo(QStringLiteral("editIN"), this);
    editOUT = Campo(QStringLiteral("editOUT"), this);
    auto* botoes = widgets::BotoesDialogo(widgets::OrdemBotoes::CancelarPrimeiro, this);
    auto* cancelar = botoes->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    auto* ok = botoes->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    // Enter accepts the pair, although Cancel is added first.
    ok->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("IN:"), editIN);
    layout->addRow(QStringLiteral("OUT:"), editOUT);
    layout->addRow(botoes);
    // The window keeps to the size its fields need and can't be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TformEdit::TextoIN() const {
    return Texto(editIN);
}

QString TformEdit::TextoOUT() const {
    return Texto(editOUT);
}

} // namespace lint
