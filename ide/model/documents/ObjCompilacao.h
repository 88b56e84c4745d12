#pragma once

#include <memory>
#include <stdexcept>
#include <vector>

#include <QString>

#include "LigacaoCompilacao.h"

class BlocoProjetoExe;
class Diagrama;

namespace dgr {
class Controle;
}

// Why a diagram cannot be flattened: a block missing from the library, or a connection the
// drawing does not make (then `controle` is where, for the diagram's error marker).
class ErroObjCompilacao : public std::runtime_error {
public:
    ErroObjCompilacao(const QString& texto, const dgr::Controle* controle = nullptr)
        : std::runtime_error(texto.toStdString()), texto_(texto), controle_(controle) {}
    const QString& Texto() const { return texto_; }
    const dgr::Controle* GetControle() const { return controle_; }

private:
    QString texto_;
    const dgr::Controle* controle_;
};

// A diagram flattened for the diagram compiler: its blocks in execution order and, for every input
// of every block, where its value comes from. Built from the loaded diagram whose connections were
// refreshed (and label groups updated) before.
class ObjCompilacao {
public:
    // Raises ErroObjCompilacao.
    explicit ObjCompilacao(const Diagrama* diagrama);

    const QString& GetNome() const { return nome_; }
    int GetNumBlocos() const { return static_cast<int>(blocos_.size()); }
    const BlocoProjetoExe* GetBloco(int i) const { return blocos_[static_cast<std::size_t>(i)]; }
    int GetNumLigacoes() const { return static_cast<int>(ligacoes_.size()); }
    LigacaoCompilacao* GetLigacao(int i) const { return ligacoes_[static_cast<std::size_t>(i)].get(); }

    // The connection listing; false when it could not be written.
    bool SalvarTXT(const QString& arquivo) const;
    QString TextoTXT() const;

private:
    void LigarVar(const QString& instancia, const QString& entrada, std::uint8_t tipoEntrada,
                  const class OziLink* origem, bool porLabel, const class OziLink* linkEntrada);

    QString nome_;
    std::vector<const BlocoProjetoExe*> blocos_;
    std::vector<std::unique_ptr<LigacaoCompilacao>> ligacoes_;
};
