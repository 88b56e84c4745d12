/*
 * Collects address fields as fixed-size records in the order the link tables append them.
 * Appending must end before Serializar, which moves the buffer away.
 */
#pragma once

#include "RefObj.h"
#include "Secao.h"

// "reftbl": 12-byte copies of the references, filled by the link tables.
class SecaoTabelaReferencias : public SecaoTabela {
public:
    SecaoTabelaReferencias() : SecaoTabela("reftbl") {}

    // Also the index the next appended record will get, which link tables store as a run's start.
    std::uint32_t GetQuantidade() const { return contagem; }

    void AddReferencia(const RefObj& r) {
        fluxo::EscreverU32BE(registros_, r.posicao);
        fluxo::EscreverU8(registros_, r.largura);
        fluxo::EscreverU8(registros_, r.fixo);
        fluxo::EscreverU8(registros_, r.modo);
        fluxo::EscreverU8(registros_, r.reservado);
        fluxo::EscreverU32BE(registros_, r.adicional);
        FecharRegistro();
    }
};
