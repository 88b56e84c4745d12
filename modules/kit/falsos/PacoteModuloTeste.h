#pragma once

// A module package loaded from dist/Modulos as the program loads it, with its identity read
// through the contract.

#include <QString>

#include "ContratoModulo.h"
#include "PacoteTeste.h"

namespace kit {

struct InfoModulo {
    QString id;
    QString descricao;
    int flags = -1;
    QString versao;
};

class PacoteModuloTeste : public teste::PacoteTeste {
public:
    explicit PacoteModuloTeste(const std::string& nome) : teste::PacoteTeste("Modulos", nome) {}

    InfoModulo Info() const {
        InfoModulo i;
        if (auto f = Funcao<FnModuleInfo>(contrato_modulo::kModuleInfo))
            f(&i.id, &i.descricao, &i.flags);
        if (auto f = Funcao<FnGetModuleVersion>(contrato_modulo::kGetModuleVersion))
            i.versao = QString::fromLatin1(f());
        return i;
    }
    bool Exporta(const char* nome) const { return Funcao<void*>(nome) != nullptr; }
};

} // namespace kit
