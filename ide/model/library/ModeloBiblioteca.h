#pragma once

#include <unordered_map>

#include <QAbstractItemModel>

class Biblioteca;
class LibObj;
class ListaBlocosLib;

// The library as the panel's tree shows it: one top node for the root category, below it one node
// per entry, in the library's order. Built over a loaded library; reset it after a new load.
class ModeloBiblioteca : public QAbstractItemModel {
public:
    explicit ModeloBiblioteca(Biblioteca* biblioteca, QObject* pai = nullptr);

    // The entry a node stands for (null for an invalid index).
    LibObj* GetObjPorNo(const QModelIndex& no) const;
    // Call after Biblioteca::Carregar.
    void Recarregar();

    QModelIndex index(int linha, int coluna, const QModelIndex& pai = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& filho) const override;
    int rowCount(const QModelIndex& pai = QModelIndex()) const override;
    int columnCount(const QModelIndex& pai = QModelIndex()) const override;
    QVariant data(const QModelIndex& no, int papel = Qt::DisplayRole) const override;

private:
    struct Posicao {
        ListaBlocosLib* categoria;
        int linha;
    };
    void Indexar(ListaBlocosLib* categoria);

    Biblioteca* biblioteca_;
    std::unordered_map<const LibObj*, Posicao> pais_; // where each entry stands
};
