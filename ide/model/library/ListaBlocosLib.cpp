/*
 * Keeps the library as a tree of owned entries and looks them up by index path, name or file. The
 * tipo field alone decides which static_cast is applied, so it must match the object's real class.
 * Deleting a category deletes everything below it.
 */
#include "ListaBlocosLib.h"

ListaBlocosLib::~ListaBlocosLib() {
    for (LibObj* o : itens)
        delete o;
}

LibObj* ListaBlocosLib::AddNovo(int tipo) {
    LibObj* o = tipo == 0 ? static_cast<LibObj*>(new ListaBlocosLib) : new BlocoLib;
    itens.push_back(o);
    return o;
}

// The list takes ownership: its destructor deletes the block.
void ListaBlocosLib::AddBloco(BlocoLib* bloco) {
    itens.push_back(bloco);
}

// The path {2, 0} means the first entry of the third child. A block can only be the last step, so
// a path that goes on past one gives null.
LibObj* ListaBlocosLib::GetLibObj(const std::vector<int>& indices, std::size_t nivel) {
    if (nivel == indices.size()) return this;
    const int i = indices[nivel];
    if (i < 0 || static_cast<std::size_t>(i) >= itens.size()) return nullptr;
    LibObj* o = itens[static_cast<std::size_t>(i)];
    if (o->tipo == 1) return nivel + 1 == indices.size() ? o : nullptr;
    return static_cast<ListaBlocosLib*>(o)->GetLibObj(indices, nivel + 1);
}

BlocoLib* ListaBlocosLib::GetBlocoPorNome(const QString& nome) const {
    for (LibObj* o : itens) {
        if (o->tipo == 1) {
            if (o->nome == nome) return static_cast<BlocoLib*>(o);
        } else if (BlocoLib* b = static_cast<ListaBlocosLib*>(o)->GetBlocoPorNome(nome)) {
            return b;
        }
    }
    return nullptr;
}

BlocoLib* ListaBlocosLib::GetBlocoPorArquivo(const QString& chave) const {
    for (LibObj* o : itens) {
        if (o->tipo == 1) {
            auto* b = static_cast<BlocoLib*>(o);
            if (b->arquivo.toLower() == chave) return b;
        } else if (BlocoLib* b = static_cast<ListaBlocosLib*>(o)->GetBlocoPorArquivo(chave)) {
            return b;
        }
    }
    return nullptr;
}
