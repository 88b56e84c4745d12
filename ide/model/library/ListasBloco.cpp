/*
 * Builds the items of a block's definition lists and answers look-ups by name, kind or position.
 * The Add methods allocate each item and hand it to its list; pointers given out by the look-ups
 * become invalid once the item is removed.
 */
#include "ListasBloco.h"

#include <algorithm>
#include <utility>

void ListaVarsBloco::AddVar(const QString& nome, std::uint8_t tv, std::uint8_t tvb, const QString& vd, int ta,
                            const QString& da) {
    Add(new VarBloco(nome, tv, tvb, vd, ta, da));
}

// indice counts down only on variables of the wanted kind, as && skips the decrement for the
// others. With kinds 1, 2, 1, a call with (1, 1) passes the first item and returns the third. Null
// when there are too few.
const VarBloco* ListaVarsBloco::GetVarPorTipo(int tipo, int indice) const {
    for (const VarBloco* v : itens)
        if (v->tipo_var_bloco == tipo && indice-- == 0) return v;
    return nullptr;
}

int ListaVarsBloco::GetNumVarsPorTipo(int tipo) const {
    return static_cast<int>(std::count_if(itens.begin(), itens.end(),
                                          [tipo](const VarBloco* v) { return v->tipo_var_bloco == tipo; }));
}

// An array adds its tam_array as it stands; any other variable adds the size of its type.
int ListaVarsBloco::GetTamanhoVarsPorTipo(int tipo) const {
    int total = 0;
    for (const VarBloco* v : itens)
        if (v->tipo_var_bloco == tipo) total += v->EhArray() ? v->tam_array : TamanhoTipoVar(v->tipo_var);
    return total;
}

// The sort must be stable: GetVarPorTipo then gives the same variable for the same index before
// and after it.
void ListaVarsBloco::Ordenar() {
    std::stable_sort(itens.begin(), itens.end(), [](const VarBloco* a, const VarBloco* b) {
        return a->tipo_var_bloco < b->tipo_var_bloco;
    });
}

void ListaParamsBloco::AddParam(const QString& nome, std::uint8_t tv, const QString& min, const QString& max,
                                const QString& vd) {
    auto* p = new ParamBloco(nome, tv);
    p->SetLimites(min, max);
    p->vdefault = vd;
    Add(p);
}

void ListaConfigsBloco::AddConfig(const QString& nome, std::uint8_t tv, const QString& min,
                                  const QString& max, const QString& vd, int ta, const QString& da) {
    auto* c = new ConfigBloco(nome, tv, ta, da);
    c->SetLimites(min, max);
    c->vdefault = vd;
    Add(c);
}

void ListaAcumuladoresBloco::AddAcumulador(const QString& nome, std::uint8_t tv, int ta) {
    Add(new AcumuladorBloco(nome, tv, ta));
}

ModuloProjeto* ListaModulos::AddModulo(const QString& nome) {
    auto* m = new ModuloProjeto(nome);
    Add(m);
    return m;
}

const ModuloProjeto* ListaModulos::GetModulo(const QString& nome) const {
    for (const ModuloProjeto* m : itens)
        if (m->GetNome() == nome)
            return m;
    return nullptr;
}

ModuloProjeto* ListaModulos::GetModulo(const QString& nome) {
    return const_cast<ModuloProjeto*>(std::as_const(*this).GetModulo(nome));
}

// `i` must be below Count(), as nothing checks it here. The references after it move down one
// place.
void ListaModulos::Remover(std::size_t i) {
    delete itens[i];
    itens.erase(itens.begin() + static_cast<std::ptrdiff_t>(i));
}
