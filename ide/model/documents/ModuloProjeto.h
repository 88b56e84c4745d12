#pragma once

#include <vector>

#include <QString>

class ParamModulo {
public:
    QString nome;
    QString valor;
};

// A block's reference to a module package: the module id and its parameters in order. Read through
// a const reference; whoever holds a mutable one (a block project's list under the gate's licence, a
// library block being read) changes it.
class ModuloProjeto {
public:
    explicit ModuloProjeto(const QString& nome);

    const QString& GetNome() const { return nome_; }
    int GetVersao() const { return versao_; }
    const std::vector<ParamModulo>& GetParametros() const { return parametros_; }

    // Appends the pair; the name "version" (exact) also sets the version, raising ErroConversao
    // (after appending) when the value is no integer.
    void AddParam(const QString& nome, const QString& valor);
    const ParamModulo* GetParam(const QString& nome) const;
    const ParamModulo* GetParamPorIndice(int i) const { return &parametros_[static_cast<std::size_t>(i)]; }
    int GetNumParams() const { return static_cast<int>(parametros_.size()); }
    void LimparParams();

private:
    QString nome_;
    int versao_ = 0; // set by the parameter "version"
    std::vector<ParamModulo> parametros_;
};
