/*
 * Keeps the lists in the order they were added and owns them from Add on. The mutex covers the
 * set, not a list's use: a pointer from GetLista is valid only until that list is removed.
 */
#include "ListaListasVarsLeitura.h"

#include <algorithm>

void ListaListasVarsLeitura::Add(ListaVarsLeitura* lista) {
    std::lock_guard<std::mutex> trava(mutex_);
    listas_.emplace_back(lista);
}

void ListaListasVarsLeitura::Remover(ListaVarsLeitura* lista) {
    std::lock_guard<std::mutex> trava(mutex_);
    const auto it =
        std::find_if(listas_.begin(), listas_.end(), [&](const auto& l) { return l.get() == lista; });
    if (it != listas_.end())
        listas_.erase(it);
}

void ListaListasVarsLeitura::Limpar() {
    std::lock_guard<std::mutex> trava(mutex_);
    listas_.clear();
}

// An index out of range gives null, which covers a set that shrank after GetNumListas.
ListaVarsLeitura* ListaListasVarsLeitura::GetLista(int i) const {
    std::lock_guard<std::mutex> trava(mutex_);
    return i >= 0 && static_cast<std::size_t>(i) < listas_.size() ? listas_[static_cast<std::size_t>(i)].get()
                                                                  : nullptr;
}

int ListaListasVarsLeitura::GetNumListas() const {
    std::lock_guard<std::mutex> trava(mutex_);
    return static_cast<int>(listas_.size());
}
