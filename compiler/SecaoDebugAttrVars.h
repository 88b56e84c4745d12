#pragma once

#include <memory>
#include <vector>

#include "AttrObj.h"
#include "Secao.h"

// "debugav": each use of a variable attribute, at the position of its instruction.
class SecaoDebugAttrVars : public SecaoTabela {
public:
    explicit SecaoDebugAttrVars(const std::vector<std::unique_ptr<AttrObj>>& usos) : SecaoTabela("debugav") {
        for (const auto& a : usos) {
            if (a->tipo == tvInvalido)
                continue;
            fluxo::EscreverNome(registros_, a->nome);
            fluxo::EscreverU32BE(registros_, a->valor);
            fluxo::EscreverU8(registros_, a->tipo);
            FecharRegistro();
        }
    }
};
