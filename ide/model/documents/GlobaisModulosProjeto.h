#pragma once

#include <QString>

// What the globals object of the module packages needs of an equipment project: its module
// globals and its file. The equipment project implements it.
class GlobaisModulosProjeto {
public:
    // The first value named `nome` of the first entry of `modulo`, both exact; false, with `valor`
    // untouched, when there is none.
    virtual bool GetValorGlobalModulo(const QString& modulo, const QString& nome, QString& valor) const = 0;
    // Replaces the value, or appends it (and the module entry) when missing.
    virtual void SetValorGlobalModulo(const QString& modulo, const QString& nome, const QString& valor) = 0;
    // Why the user may not change the project's globals now (the gate's answer); empty when they may.
    virtual QString RecusaEdicao() const = 0;
    // Called on the user-interface thread when a module changed a global, so the next save keeps it.
    virtual void MarcarModificado() = 0;
    // The project file; empty while the project was never saved.
    virtual QString GetArquivoProjeto() const = 0;

protected:
    GlobaisModulosProjeto() = default;
    GlobaisModulosProjeto(const GlobaisModulosProjeto&) = default;
    GlobaisModulosProjeto& operator=(const GlobaisModulosProjeto&) = default;
    ~GlobaisModulosProjeto() = default;
};
