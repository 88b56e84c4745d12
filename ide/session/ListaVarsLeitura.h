#pragma once

#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "Removivel.h"
#include "VarVariant.h"

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

// One variable read every cycle; owns its value holder. The block may be removed meanwhile: the
// reference then reads null.
struct VarLeitura {
    VarLeitura(BlocoProjetoExe* b, const QString& n, std::uint8_t t, std::uint32_t e, VarVariant* v)
        : bloco(b), nome(n), tipo(t), endereco(e), valor(v) {}

    RefRemovivel<BlocoProjetoExe> bloco;
    QString nome;
    std::uint8_t tipo;
    std::uint32_t endereco;
    std::unique_ptr<VarVariant> valor;
};

// The read list of one open diagram. Its contents do not change once handed to the reader.
// The diagram and blocks are looked at on the user-interface thread only, where they are removed.
class ListaVarsLeitura {
public:
    explicit ListaVarsLeitura(Diagrama* diagrama) : diagrama_(diagrama) {}

    // Takes over the holder.
    void AddVar(BlocoProjetoExe* bloco, const QString& nome, std::uint8_t tipo, std::uint32_t endereco,
                VarVariant* valor) {
        vars_.push_back(std::make_unique<VarLeitura>(bloco, nome, tipo, endereco, valor));
    }
    int Count() const { return static_cast<int>(vars_.size()); }
    VarLeitura* Get(int i) const { return vars_.at(static_cast<std::size_t>(i)).get(); }
    // Null once the diagram is removed.
    Diagrama* GetDiagrama() const { return diagrama_.Get(); }

private:
    RefRemovivel<Diagrama> diagrama_;
    std::vector<std::unique_ptr<VarLeitura>> vars_;
};
