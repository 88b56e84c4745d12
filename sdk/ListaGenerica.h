#pragma once

#include <cstddef>
#include <vector>

// Owning list of pointers: clearing or destroying it deletes every item.
// Packages walk `itens` directly, so it stays the only data member.
template <typename T> class ListaGenerica {
public:
    std::vector<T*> itens;

    ListaGenerica() = default;

    // Deep copy: new items made by T's copy constructor, in order.
    explicit ListaGenerica(const ListaGenerica<T>* outra) {
        if (!outra)
            return;
        itens.reserve(outra->itens.size());
        for (const T* item : outra->itens)
            itens.push_back(item ? new T(*item) : nullptr);
    }

    ListaGenerica(const ListaGenerica&) = delete;
    ListaGenerica& operator=(const ListaGenerica&) = delete;

    ~ListaGenerica() { Limpar(); }

    void Limpar() {
        for (T* item : itens)
            delete item;
        itens.clear();
    }

    // Takes ownership.
    void Add(T* item) { itens.push_back(item); }
    std::size_t Count() const { return itens.size(); }
    T* operator[](std::size_t i) const { return itens[i]; }
};
