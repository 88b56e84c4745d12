/*
 * Keeps a module's parameters in the order they were added, duplicates included, and takes the
 * version number from the one named "version".
 */
#include "ModuloProjeto.h"

#include "Numeros.h"
#include "VarBloco.h"

ModuloProjeto::ModuloProjeto(const QString& n) : nome_(n) {}

void ModuloProjeto::AddParam(const QString& n, const QString& v) {
    parametros_.push_back(ParamModulo{n, v});
    if (n == QLatin1String("version")) {
        int x;
        if (!TextoParaInteiro(v, x)) throw ErroConversao("'" + v.toStdString() + "' não é um inteiro válido");
        versao_ = x;
    }
}

// Gives the first match or null; the pointer goes into the vector, so a later AddParam or
// LimparParams can invalidate it.
const ParamModulo* ModuloProjeto::GetParam(const QString& n) const {
    for (const ParamModulo& p : parametros_)
        if (p.nome == n)
            return &p;
    return nullptr;
}

void ModuloProjeto::LimparParams() {
    parametros_.clear();
}
