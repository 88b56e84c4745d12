#pragma once

#include <algorithm>
#include <span>
#include <utility>

#include <QString>

#include "ListaGenerica.h"
#include "ModuloProjeto.h"
#include "VarBloco.h"

// The five lists of a block definition. List order is the file's or the project's order; every
// look-up is exact.

// A list of definitions: a const list hands out only const items, so what reads a block's
// definitions cannot change them; whoever holds the list itself (the block's loader, the licensed
// editor) writes.
template <typename T> class ListaDefinicoes : protected ListaGenerica<T> {
public:
    using ListaGenerica<T>::Add;
    using ListaGenerica<T>::Count;
    using ListaGenerica<T>::Limpar;
    const T* operator[](std::size_t i) const { return this->itens[i]; }
    T* operator[](std::size_t i) { return this->itens[i]; }
    std::span<const T* const> Itens() const { return {this->itens.data(), this->itens.size()}; }
    std::span<T* const> Itens() { return {this->itens.data(), this->itens.size()}; }
    // Deletes the item; false when it is not in this list.
    bool Remover(const T* item) {
        const auto it = std::find(this->itens.begin(), this->itens.end(), item);
        if (it == this->itens.end())
            return false;
        delete *it;
        this->itens.erase(it);
        return true;
    }

protected:
    const T* Procurar(const QString& nome) const {
        for (const T* x : this->itens)
            if (x->nome == nome)
                return x;
        return nullptr;
    }
};

class ListaVarsBloco : public ListaDefinicoes<VarBloco> {
public:
    void AddVar(const QString& nome, std::uint8_t tipo_var, std::uint8_t tipo_var_bloco,
                const QString& vdefault, int tam_array, const QString& debug_as);
    const VarBloco* GetVar(const QString& nome) const { return Procurar(nome); }
    VarBloco* GetVar(const QString& nome) { return const_cast<VarBloco*>(Procurar(nome)); }
    const VarBloco* GetVarPorTipo(int tipo, int indice) const;
    VarBloco* GetVarPorTipo(int tipo, int indice) {
        return const_cast<VarBloco*>(std::as_const(*this).GetVarPorTipo(tipo, indice));
    }
    int GetNumVarsPorTipo(int tipo) const;
    int GetTamanhoVarsPorTipo(int tipo) const;
    void Ordenar(); // by kind; variables of one kind keep their order
};

class ListaParamsBloco : public ListaDefinicoes<ParamBloco> {
public:
    void AddParam(const QString& nome, std::uint8_t tipo_var, const QString& min, const QString& max,
                  const QString& vdefault);
    const ParamBloco* GetParam(const QString& nome) const { return Procurar(nome); }
    ParamBloco* GetParam(const QString& nome) { return const_cast<ParamBloco*>(Procurar(nome)); }
};

class ListaConfigsBloco : public ListaDefinicoes<ConfigBloco> {
public:
    void AddConfig(const QString& nome, std::uint8_t tipo_var, const QString& min, const QString& max,
                   const QString& vdefault, int tam_array, const QString& debug_as);
    const ConfigBloco* GetConfig(const QString& nome) const { return Procurar(nome); }
    ConfigBloco* GetConfig(const QString& nome) { return const_cast<ConfigBloco*>(Procurar(nome)); }
};

class ListaAcumuladoresBloco : public ListaDefinicoes<AcumuladorBloco> {
public:
    void AddAcumulador(const QString& nome, std::uint8_t tipo_var, int tam_array);
    const AcumuladorBloco* GetAcumulador(const QString& nome) const { return Procurar(nome); }
    AcumuladorBloco* GetAcumulador(const QString& nome) {
        return const_cast<AcumuladorBloco*>(Procurar(nome));
    }
};

// Module references: a const list hands out only const references, so what reads a block
// project's list cannot change it.
class ListaModulos : private ListaGenerica<ModuloProjeto> {
public:
    using ListaGenerica::Add;
    using ListaGenerica::Count;
    using ListaGenerica::Limpar;
    ModuloProjeto* AddModulo(const QString& nome);
    const ModuloProjeto* GetModulo(const QString& nome) const;
    ModuloProjeto* GetModulo(const QString& nome);
    const ModuloProjeto* operator[](std::size_t i) const { return itens[i]; }
    ModuloProjeto* operator[](std::size_t i) { return itens[i]; }
    std::span<const ModuloProjeto* const> Itens() const { return {itens.data(), itens.size()}; }
    // Deletes the reference at `i`.
    void Remover(std::size_t i);
};
