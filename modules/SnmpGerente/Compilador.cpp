/*
 * Turns the blocks of a build into the assembler source of one table: a count, one row per block,
 * then the community texts. AddBloco reads each block as it arrives and keeps the outcome in
 * blocos_. GerarTabela runs once the blocks are in, numbers the distinct communities, then writes
 * the rows, which point to the texts by label.
 */
#include "Compilador.h"

#include <algorithm>

#include "EmissorTabela.h"

namespace snmc {

bool Compilador::AddBloco(LeituraEscritaModuloGenerica* bloco) {
    // A faulty block is kept too, with its erro set; GerarTabela is what refuses it.
    blocos_.push_back(std::make_unique<KyBlocoSNMC>(*bloco, erros_));
    return true;
}

bool Compilador::GerarTabela(QStringList& saida) {
    if (std::any_of(blocos_.begin(), blocos_.end(), [](const auto& b) { return b->erro; }))
        return false;
    saida.clear();
    communities_.clear();
    // Communities are secrets compared as the agent compares them: exactly.
    for (const auto& b : blocos_) {
        qsizetype i = communities_.indexOf(b->community, 0);
        if (i < 0) {
            i = communities_.size();
            communities_ << b->community;
        }
        b->labelCommunity = QStringLiteral("snmc_community_%1").arg(i);
    }
    kit::EmissorTabela tabela(saida);
    for (const auto& b : blocos_) {
        tabela.ImportVar(b->simboloEstado, QStringLiteral("u8"));
        tabela.ImportVar(b->simboloValor, QStringLiteral("u8"));
        tabela.ImportVar(b->simboloErro, QStringLiteral("u8"));
    }
    tabela.ExportLabel(QStringLiteral("__module_snmc_table"));
    tabela.Label(QStringLiteral("__module_snmc_table"));
    tabela.Dd(static_cast<qint64>(blocos_.size()));
    for (const auto& b : blocos_) {
        tabela.Db(b->versao);
        // Row length in bytes: 10 up to the port, 16 for the four addresses, then 1 + 2 x (n - 1)
        // from Encode; three arcs give 31.
        tabela.Db(25 + 2 * b->objeto.Count());
        tabela.Db(b->tipo);
        tabela.Db(b->formato);
        for (int desloc = 24; desloc >= 0; desloc -= 8)
            tabela.Db((b->enderecoAgente >> desloc) & 0xFF);
        tabela.Dw(b->portaAgente);
        tabela.Endereco(b->simboloEstado);
        tabela.Endereco(b->simboloValor);
        tabela.Endereco(b->simboloErro);
        tabela.Endereco(b->labelCommunity);
        b->objeto.Encode(saida);
    }
    for (qsizetype i = 0; i < communities_.size(); ++i) {
        tabela.Label(QStringLiteral("snmc_community_%1").arg(i));
        tabela.Texto(communities_.at(i));
    }
    return true;
}

} // namespace snmc
