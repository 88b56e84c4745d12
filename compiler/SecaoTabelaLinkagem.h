/*
 * Joins symbols to their references: each symbol with references gets a record here, while its
 * references are appended to the shared reference table passed in.
 */
#pragma once

#include <memory>
#include <vector>

#include "DiretivaReferenciasObj.h"
#include "SecaoTabelaReferencias.h"

// "linkvar" / "linklbl": one record per referenced symbol, pointing at its run of "reftbl" records.
class SecaoTabelaLinkagem : public SecaoTabela {
public:
    template <typename Simbolo>
    SecaoTabelaLinkagem(std::string nome, const std::vector<std::unique_ptr<Simbolo>>& simbolos,
                        SecaoTabelaReferencias& referencias)
        : SecaoTabela(std::move(nome)) {
        for (const auto& s : simbolos) {
            if (s->referencias.empty())
                continue;
            fluxo::EscreverNome(registros_, s->nome);
            fluxo::EscreverU8(registros_, s->importado);
            // Index of the run's first record, so it must be read before the loop below appends.
            // With 5 records present and 2 references, this writes 5 and 2, and the next run
            // starts at 7.
            fluxo::EscreverU32BE(registros_, referencias.GetQuantidade());
            fluxo::EscreverU32BE(registros_, static_cast<std::uint32_t>(s->referencias.size()));
            fluxo::EscreverU32BE(registros_, s->importado ? 0 : s->valor);
            fluxo::EscreverU32BE(registros_, 0);
            for (const RefObj& r : s->referencias)
                referencias.AddReferencia(r);
            FecharRegistro();
        }
    }
};
