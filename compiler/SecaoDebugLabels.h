/*
 * Fills its table while being constructed, writing a name and a four-byte big-endian address for
 * each label the source does not import, and counting records as they close.
 */
#pragma once

#include <memory>
#include <vector>

#include "LabelObj.h"
#include "Secao.h"

// "debugl": own labels with their addresses.
class SecaoDebugLabels : public SecaoTabela {
public:
    explicit SecaoDebugLabels(const std::vector<std::unique_ptr<LabelObj>>& labels) : SecaoTabela("debugl") {
        for (const auto& l : labels) {
            if (l->importado)
                continue;
            fluxo::EscreverNome(registros_, l->nome);
            fluxo::EscreverU32BE(registros_, l->valor);
            FecharRegistro();
        }
    }
};
