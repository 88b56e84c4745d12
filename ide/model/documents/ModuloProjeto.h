#pragma once

#include <vector>

#include <QString>

class ParamModulo {
public:
    QString nome;
    QString valor;
};

// A block's reference to a module package: the module id and its parameters in order.
class ModuloProjeto {
public:
    QString nome;
    int versao = 0; // set by the parameter "version"
    std::vector<ParamModulo*> parametros;

    explicit ModuloProjeto(const QString& nome);
    ModuloProjeto(const ModuloProjeto& outro);
    ModuloProjeto& operator=(const ModuloProjeto&) = delete;
    ~ModuloProjeto();

    // Appends the pair; the name "version" (exact) also sets `versao`, raising ErroConversao
    // (after appending) when the value is no integer.
    void AddParam(const QString& nome, const QString& valor);
    ParamModulo* GetParam(const QString& nome) const;
    ParamModulo* GetParamPorIndice(int i) const { return parametros[static_cast<std::size_t>(i)]; }
    int GetNumParams() const { return static_cast<int>(parametros.size()); }
    void LimparParams();
};
