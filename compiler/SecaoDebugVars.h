/*
 * Walks the variables once at construction and writes one record for each that is not imported.
 */
#pragma once

#include <memory>
#include <vector>

#include "Secao.h"
#include "VarObj.h"

// "debugv": own variables with address, type and (for Array) size.
class SecaoDebugVars : public SecaoTabela {
public:
    explicit SecaoDebugVars(const std::vector<std::unique_ptr<VarObj>>& vars) : SecaoTabela("debugv") {
        for (const auto& v : vars) {
            if (v->importado)
                continue;
            fluxo::EscreverNome(registros_, v->nome);
            fluxo::EscreverU32BE(registros_, v->valor);
            fluxo::EscreverU8(registros_, v->tipo);
            // Written for scalars too, as 0, so nine bytes follow the name in each record.
            fluxo::EscreverU32BE(registros_, v->tipo == tvArray ? v->tamanho : 0);
            FecharRegistro();
        }
    }
};
