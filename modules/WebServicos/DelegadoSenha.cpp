/*
 * Masks the value beside the name "Password" both when it is painted and when it is edited: the
 * painted text becomes bullets and the line editor echoes bullets, while the model keeps the real
 * text.
 */
#include "DelegadoSenha.h"

#include <QLineEdit>

namespace webs {

bool DelegadoSenha::Secreto(const QModelIndex& indice) {
    return indice.column() == 1 && indice.siblingAtColumn(0).data().toString() == QLatin1String("Password");
}

QWidget* DelegadoSenha::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                                     const QModelIndex& indice) const {
    QWidget* editor = QStyledItemDelegate::createEditor(pai, opcao, indice);
    if (auto* linha = qobject_cast<QLineEdit*>(editor); linha != nullptr && Secreto(indice))
        linha->setEchoMode(QLineEdit::Password);
    return editor;
}

void DelegadoSenha::initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const {
    QStyledItemDelegate::initStyleOption(opcao, indice);
    // One bullet replaces each UTF-16 unit, so the length still shows.
    if (Secreto(indice))
        opcao->text = QString(opcao->text.size(), QChar(0x25CF));
}

} // namespace webs
