#pragma once

// The register map of one build: every block read into its entries (a room display block into its
// fixed group), no two ranges sharing a register, then the text of __module_mdbs_table.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "CompiladorModulo.h"
#include "KyBloco.h"
#include "ListaGenerica.h"

namespace mdbs {

class Compilador : public kit::CompiladorModulo {
public:
    using CompiladorModulo::CompiladorModulo;

    // Whether an entry already added covers any register of [endereco, endereco + registros).
    bool EnderecoOcupado(std::int32_t endereco, std::int32_t registros = 1) const;

private:
    // Adds the block's entries, faulty or not.
    bool AddBloco(LeituraEscritaModuloGenerica* bloco) override;
    bool GerarTabela(QStringList& codigo) override;
    bool AddBlocoZEB();
    bool AddBlocoZEBTOUCH();
    bool AddSetpointZEB(std::int32_t endereco, int k);
    bool AddSetpointZEBTOUCH(std::int32_t endereco, int k);
    bool AddSetpoint(std::int32_t endereco, const QString& variavel, const QString& secao,
                     const QString& nomeMin, const QString& nomeMax);
    bool AddAgendaZEB(std::int32_t base, int n);
    bool AddRegistroDias(std::int32_t endereco, const QString& variavel);
    bool AddRegistroHora(std::int32_t endereco, const QString& variavel);
    bool AddRegistroModo(std::int32_t endereco, const QString& variavel, std::int32_t maximo);
    // Fills the room display entry's common fields, tests its range and keeps it.
    bool AddEntrada(KyBloco* entrada, const QString& variavel);
    bool Falha(const QString& texto);

    ListaGenerica<KyBloco> registros_;
    LeituraEscritaModuloGenerica* blocoAtual_ = nullptr;
    bool falhou_ = false;
};

} // namespace mdbs
