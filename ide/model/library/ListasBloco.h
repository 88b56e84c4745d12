#pragma once

#include <span>

#include <QString>

#include "ListaGenerica.h"
#include "ModuloProjeto.h"
#include "VarBloco.h"

// The five lists of a block definition. List order is the file's or the project's order; every
// look-up is exact.

class ListaVarsBloco : public ListaGenerica<VarBloco> {
public:
    void AddVar(const QString& nome, std::uint8_t tipo_var, std::uint8_t tipo_var_bloco,
                const QString& vdefault, int tam_array, const QString& debug_as);
    VarBloco* GetVar(const QString& nome) const;
    VarBloco* GetVarPorTipo(int tipo, int indice) const;
    int GetNumVarsPorTipo(int tipo) const;
    int GetTamanhoVarsPorTipo(int tipo) const;
    void Ordenar(); // by kind; variables of one kind keep their order
};

class ListaParamsBloco : public ListaGenerica<ParamBloco> {
public:
    void AddParam(const QString& nome, std::uint8_t tipo_var, const QString& min, const QString& max,
                  const QString& vdefault);
    ParamBloco* GetParam(const QString& nome) const;
};

class ListaConfigsBloco : public ListaGenerica<ConfigBloco> {
public:
    void AddConfig(const QString& nome, std::uint8_t tipo_var, const QString& min, const QString& max,
                   const QString& vdefault, int tam_array, const QString& debug_as);
    ConfigBloco* GetConfig(const QString& nome) const;
};

class ListaAcumuladoresBloco : public ListaGenerica<AcumuladorBloco> {
public:
    void AddAcumulador(const QString& nome, std::uint8_t tipo_var, int tam_array);
    AcumuladorBloco* GetAcumulador(const QString& nome) const;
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
