/*
 * Presents the library tree to Qt's views. Each index carries its LibObj pointer, and since an
 * entry does not know its parent, pais_ records the category and row where each one stands.
 * index() goes down through the categories' lists and parent() goes up through pais_, so the map
 * must be rebuilt whenever the library's entries change.
 */
#include "ModeloBiblioteca.h"

#include "Biblioteca.h"

ModeloBiblioteca::ModeloBiblioteca(Biblioteca* biblioteca, QObject* pai)
    : QAbstractItemModel(pai), biblioteca_(biblioteca) {
    if (biblioteca_ && biblioteca_->GetRaiz()) Indexar(biblioteca_->GetRaiz());
}

// The root itself gets no entry in pais_; parent() relies on that to recognise the top of the
// tree.
void ModeloBiblioteca::Indexar(ListaBlocosLib* categoria) {
    for (std::size_t i = 0; i < categoria->itens.size(); ++i) {
        LibObj* o = categoria->itens[i];
        pais_[o] = {categoria, static_cast<int>(i)};
        if (o->tipo == 0) Indexar(static_cast<ListaBlocosLib*>(o));
    }
}

LibObj* ModeloBiblioteca::GetObjPorNo(const QModelIndex& no) const {
    return no.isValid() ? static_cast<LibObj*>(no.internalPointer()) : nullptr;
}

// The map is keyed by pointer, so entries of an earlier load have to go. Doing this between begin
// and end makes the views drop their old indexes too.
void ModeloBiblioteca::Recarregar() {
    beginResetModel();
    pais_.clear();
    if (biblioteca_ && biblioteca_->GetRaiz()) Indexar(biblioteca_->GetRaiz());
    endResetModel();
}

QModelIndex ModeloBiblioteca::index(int linha, int coluna, const QModelIndex& pai) const {
    if (coluna != 0 || linha < 0 || !biblioteca_ || !biblioteca_->GetRaiz()) return QModelIndex();
    // An invalid parent stands for the level above the root, which has a single row.
    if (!pai.isValid()) return linha == 0 ? createIndex(0, 0, biblioteca_->GetRaiz()) : QModelIndex();
    LibObj* o = GetObjPorNo(pai);
    if (!o || o->tipo != 0) return QModelIndex();
    auto* c = static_cast<ListaBlocosLib*>(o);
    if (static_cast<std::size_t>(linha) >= c->itens.size()) return QModelIndex();
    return createIndex(linha, 0, c->itens[static_cast<std::size_t>(linha)]);
}

// The row in the result is the parent's own place in its category, not the child's. For a block
// inside the root's fourth entry the result is row 3.
QModelIndex ModeloBiblioteca::parent(const QModelIndex& filho) const {
    const auto it = pais_.find(GetObjPorNo(filho));
    if (it == pais_.end()) return QModelIndex(); // the root, or an invalid index
    ListaBlocosLib* categoria = it->second.categoria;
    if (categoria == biblioteca_->GetRaiz()) return createIndex(0, 0, categoria);
    const auto avo = pais_.find(categoria);
    return avo == pais_.end() ? QModelIndex() : createIndex(avo->second.linha, 0, categoria);
}

// Blocks have no children, so they report zero rows.
int ModeloBiblioteca::rowCount(const QModelIndex& pai) const {
    if (!biblioteca_ || !biblioteca_->GetRaiz()) return 0;
    if (!pai.isValid()) return 1;
    LibObj* o = GetObjPorNo(pai);
    return (o && o->tipo == 0) ? static_cast<int>(static_cast<ListaBlocosLib*>(o)->itens.size()) : 0;
}

int ModeloBiblioteca::columnCount(const QModelIndex&) const {
    return 1;
}

QVariant ModeloBiblioteca::data(const QModelIndex& no, int papel) const {
    LibObj* o = GetObjPorNo(no);
    if (!o || papel != Qt::DisplayRole) return QVariant();
    return o->nome;
}
