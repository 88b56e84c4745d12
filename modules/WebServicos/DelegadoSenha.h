#pragma once

#include <QStyledItemDelegate>

namespace webs {

// Shows and edits the values of a name and value list, hiding the value of the row whose name is
// "Password".
class DelegadoSenha : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static bool Secreto(const QModelIndex& indice);

    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao,
                          const QModelIndex& indice) const override;
    void initStyleOption(QStyleOptionViewItem* opcao, const QModelIndex& indice) const override;
};

} // namespace webs
