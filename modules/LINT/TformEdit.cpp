#include "TformEdit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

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
    return QString::number(e->value(), 'f', 1).replace(u'.', u',');
}

} // namespace

TformEdit::TformEdit(QWidget* dono) : QDialog(dono) {
    setWindowTitle(QStringLiteral("Values edit"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    editIN = Campo(QStringLiteral("editIN"), this);
    editOUT = Campo(QStringLiteral("editOUT"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancel"), this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("IN:"), editIN);
    layout->addRow(QStringLiteral("OUT:"), editOUT);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cancelar);
    botoes->addWidget(ok);
    layout->addRow(botoes);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TformEdit::TextoIN() const {
    return Texto(editIN);
}

QString TformEdit::TextoOUT() const {
    return Texto(editOUT);
}

} // namespace lint
