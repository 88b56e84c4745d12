#pragma once

#include <memory>
#include <vector>

#include "AttrObj.h"
#include "Secao.h"

// "debugap": each use of a parameter attribute, at the position of its instruction.
class SecaoDebugAttrParams : public SecaoTabela {
public:
    explicit SecaoDebugAttrParams(const std::vector<std::unique_ptr<AttrObj>>& usos)
        : SecaoTabela("debugap") {
        for (const auto& a : usos) {
            if (a->tipo != tvInvalido)
                continue;
            fluxo::EscreverNome(registros_, a->nome);
            fluxo::EscreverU32BE(registros_, a->valor);
            FecharRegistro();
        }
    }
};
