#pragma once

#include <QString>
#include <QStringList>

// One named list of an equipment description ("listas" of its file): the name and the item texts
// in file order. Module packages read it through LeituraEscritaModuloGenerica::GetListaEquipamento.
class EquipLista {
public:
    QString nome;
    QStringList itens;

    EquipLista() = default;
    explicit EquipLista(const QString& n) : nome(n) {}
    int Count() const { return static_cast<int>(itens.size()); }
    QString Item(int i) const { return (i >= 0 && i < itens.size()) ? itens[i] : QString(); }
};
