#include "TformEdit.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>

namespace lint {

namespace {

QDoubleSpinBox* Campo(const QString& nome, QWidget* dono) {
    auto* e = new QDoubleSpinBox(dono);
    e->setObjectName(nome);
    e->setDecimals(1);
    e->setRange(-1e12, 1e12);
    e->setValue(0);
    return e;
}

QString Texto(const QDoubleSpinBox* e) {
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
