#include "ModuloProjeto.h"

#include "Numeros.h"
#include "VarBloco.h"

ModuloProjeto::ModuloProjeto(const QString& n) : nome(n) {}

ModuloProjeto::ModuloProjeto(const ModuloProjeto& outro) : nome(outro.nome), versao(outro.versao) {
    for (const ParamModulo* p : outro.parametros)
        parametros.push_back(new ParamModulo(*p));
}

ModuloProjeto::~ModuloProjeto() {
    LimparParams();
}

void ModuloProjeto::AddParam(const QString& n, const QString& v) {
    parametros.push_back(new ParamModulo{n, v});
    if (n == QLatin1String("version")) {
        int x;
        if (!TextoParaInteiro(v, x)) throw ErroConversao("'" + v.toStdString() + "' não é um inteiro válido");
        versao = x;
    }
}

ParamModulo* ModuloProjeto::GetParam(const QString& n) const {
    for (ParamModulo* p : parametros)
        if (p->nome == n) return p;
    return nullptr;
}

void ModuloProjeto::LimparParams() {
    for (ParamModulo* p : parametros)
        delete p;
    parametros.clear();
}
