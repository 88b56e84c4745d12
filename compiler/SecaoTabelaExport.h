/*
 * Filters a symbol list by its export flag at construction and writes the survivors in list order.
 */
#pragma once

#include <memory>
#include <vector>

#include "DiretivaObj.h"
#include "Secao.h"

// "exp_var" / "exp_lbl": name and address of each exported symbol.
class SecaoTabelaExport : public SecaoTabela {
public:
    // One template serves variables and labels; it needs `nome`, `valor` and `exportado` members.
    template <typename Simbolo>
    SecaoTabelaExport(std::string nome, const std::vector<std::unique_ptr<Simbolo>>& simbolos)
        : SecaoTabela(std::move(nome)) {
        for (const auto& s : simbolos) {
            if (!s->exportado)
                continue;
            fluxo::EscreverNome(registros_, s->nome);
            fluxo::EscreverU32BE(registros_, s->valor);
            FecharRegistro();
        }
    }
};
