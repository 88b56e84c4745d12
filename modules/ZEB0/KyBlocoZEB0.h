#pragma once

// One room display block read for the build: its values checked and converted, and its entry of
// the module table.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"

namespace kit {
class EmissorTabela;
}

namespace zeb0 {

class KyBlocoZEB0 {
public:
    // Reads every value; at the first one missing or malformed adds one error line about the block
    // and stops, leaving the block flagged.
    KyBlocoZEB0(LeituraEscritaModuloGenerica& bloco, ListaErrosModulo& erros);

    bool Erro() const { return erro_; }
    void MarcarErro() { erro_ = true; }
    // Whether the block number was read (a block that stopped before it has none).
    bool TemNumero() const { return numeroLido_; }
    std::int32_t Numero() const { return numero_; }
    BlocoProjetoExe* Bloco() const { return blocoInstancia_; }
    const QString& SimboloIntVar1() const { return intVar1_; }

    // Appends the block's 139-byte entry; its 22 texts go to `textos`.
    void GerarEntrada(kit::EmissorTabela& emissor, QStringList& textos) const;

private:
    bool Ler(LeituraEscritaModuloGenerica& bloco);
    bool Falha(int id, const QString& a = {}, const QString& b = {});

    bool erro_ = true;
    bool varHabilitada_[4] = {};
    QString varTexto_[4];
    QString varUnidade_[4];
    std::uint8_t varDecimais_[4] = {};
    bool spHabilitado_[4] = {};
    QString spNome_[4];
    std::uint8_t spDecimais_[4] = {};
    float spMinimo_[4] = {};
    float spMaximo_[4] = {};
    bool phHabilitada_[2] = {};
    QString phNome_[2];
    QString estado_[8];
    std::uint8_t ctrl_[4] = {};
    bool modoHabilitado_ = false;
    QString intVar1_;
    std::int32_t numero_ = 0;
    bool numeroLido_ = false;
    BlocoProjetoExe* blocoInstancia_;
    std::int32_t versao_ = 0;
    ListaErrosModulo& erros_;
};

} // namespace zeb0
