#pragma once

// One BACnet object of the controller's server as the build sees it: the values of a placed block
// (or of one setpoint or mode of a room display block) read, checked, and written as its record of
// the module table. The first failed check writes one error line about the block and leaves the
// object in error.

#include <cstdint>
#include <memory>
#include <vector>

#include <QString>

#include "ContratoModulo.h"
#include "KyBacnetDestination.h"

namespace kit {
class EmissorTabela;
}

namespace bacs {

class KyBlocoBACS {
public:
    // Reads and checks one block.
    KyBlocoBACS(LeituraEscritaModuloGenerica* bloco, ListaErrosModulo& erros);
    // An empty object in error, to be filled by one of the loaders below.
    explicit KyBlocoBACS(ListaErrosModulo& erros);

    KyBlocoBACS(const KyBlocoBACS&) = delete;
    KyBlocoBACS& operator=(const KyBlocoBACS&) = delete;
    ~KyBlocoBACS();

    // Setpoint n (1 to 4) of a room display block, n (1 to 12) of a touch room display block.
    void LerSetpointZEB(LeituraEscritaModuloGenerica* bloco, int n);
    void LerSetpointZEBTOUCH(LeituraEscritaModuloGenerica* bloco, int n);
    // A mode of a touch room display block, set without checks.
    void DefinirModoZEBTOUCH(LeituraEscritaModuloGenerica* bloco, std::uint8_t tipoValor,
                             const QString& nomeVar, const QString& nome, int instancia);
    // A mode read from the block's keys: its instance must be a number of 0 to 9999 and the block
    // must have its variable, or the table would address nothing.
    void LerModoZEBTOUCH(LeituraEscritaModuloGenerica* bloco, const QString& chaveNome,
                         const QString& chaveInstancia, const QString& variavel);

    // The record into `codigo`, its texts into `strings`.
    void EscreverTabela(kit::EmissorTabela& codigo, kit::EmissorTabela& strings);
    int GetTamanhoExtensao() const;
    QString GetRotuloString() const;

    // Marks the object unusable with a line of the table builder.
    void MarcarErro(const QString& texto);

    bool erro = true;
    std::uint8_t tipoObjeto = 0;
    std::uint8_t subtipo = 0;
    std::uint8_t tipoValor = 0;
    std::uint16_t instancia = 0;
    QString nomeVar;
    QString nome;
    std::int16_t unidade = 95;
    std::uint8_t classeNotificacao = 0;
    std::uint8_t transicoes = 7;
    QChar tipoNotificacao = u'a';
    QString textoOffnormal, textoFault, textoNormal;
    QString textoAtivo, textoInativo;
    std::uint8_t numExcecoes = 0;
    std::uint8_t prioridades[3] = {};
    bool ackRequerido[3] = {};
    std::uint32_t numDestinos = 0;
    std::vector<std::unique_ptr<KyBacnetDestination>> destinos;
    std::uint8_t versao = 0;
    std::uint8_t numEntradas = 0;

private:
    bool Ler();
    bool LerNotificacao();
    bool LerEventos();
    bool LerVersao();
    bool Falha(const QString& texto);

    bool LerPadrao(const QString& chave, QString& valor);
    bool LerParametro(const QString& chave, QString& valor);
    bool LerInteiro(const QString& chave, qint64& valor);
    bool LerBooleano(const QString& chave, bool& valor);
    bool LerTipoObjeto(const QString& texto);
    bool LerSubtipo(const QString& texto);
    void AdicionarString(kit::EmissorTabela& codigo, kit::EmissorTabela& strings, const QString& texto);
    bool LerSetpoint(LeituraEscritaModuloGenerica* bloco, int n, const QString& variavel);

    LeituraEscritaModuloGenerica* bloco_ = nullptr;
    ListaErrosModulo& erros_;
    int contadorStrings_ = 1;
};

} // namespace bacs
