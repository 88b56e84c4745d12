#pragma once

// The BACnet client module's rules apart from its pages: identity, the values of a new request
// block, object identifiers and their type names, the build's messages and the table of one build.

#include <cstdint>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace bacc {

inline constexpr const char* kId = "bacc";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "BACnet Client", "1.10", 0x77};

// The equipment's list of the controller's BACnet client services.
inline constexpr const char* kListaServicos = "BACCServices";

// The build's messages; those with "%1" name the offending text.
inline constexpr const char* kMsgSemTipo = "BACC: Bloco sem tipo definido!";
inline constexpr const char* kMsgTipoInvalido = "BACC: Bloco com tipo inválido!";
inline constexpr const char* kMsgSemSubtipo = "BACC: Bloco sem subtipo definido!";
inline constexpr const char* kMsgSubtipoInvalido = "BACC: Bloco com subtipo inválido!";
inline constexpr const char* kMsgSemServico = "BACC: Bloco sem serviço definido!";
inline constexpr const char* kMsgSemDevice = "BACC: Bloco sem DeviceID definido!";
inline constexpr const char* kMsgSemObjeto = "BACC: Bloco sem objeto definido!";
inline constexpr const char* kMsgSemPropriedade = "BACC: bloco sem propriedade definida!";
inline constexpr const char* kMsgSemIndice = "BACC: bloco sem índice definido!";
inline constexpr const char* kMsgSemVariavel = "BACC: Bloco sem variável definida!";
inline constexpr const char* kMsgVariavelNaoExiste = "BACC: variável '%1' não existe no bloco!";
inline constexpr const char* kMsgSemIntervalo = "BACC: bloco sem Read/Write Interval definido!";
inline constexpr const char* kMsgSemDelta = "BACC: bloco sem 'DELTA_VALUE' definido!";
inline constexpr const char* kMsgFloatInvalido = "BACC: '%1' não é um float válido!";
inline constexpr const char* kMsgInteiroInvalido = "BACC: '%1' não é um inteiro válido!";
inline constexpr const char* kMsgSemReliability = "BACC: bloco sem 'read_reliability' definido!";
inline constexpr const char* kMsgSemRpm = "BACC: bloco sem 'use_rpm' definido!";
inline constexpr const char* kMsgSemPrioridade = "BACC: bloco sem 'write_priority' definido!";
inline constexpr const char* kMsgSemTipoEscrita = "BACC: bloco sem 'write_type' definido!";

// A BACnet object identifier: the type in bits 22 to 31, the instance in bits 0 to 21.
inline constexpr std::uint32_t kFatorTipo = 4194304;
inline std::uint32_t TipoObjeto(std::uint32_t id) {
    return id >> 22;
}
inline std::uint32_t InstanciaObjeto(std::uint32_t id) {
    return id & (kFatorTipo - 1);
}
inline std::uint32_t MontarObjeto(std::uint32_t tipo, std::uint32_t instancia) {
    return instancia + tipo * kFatorTipo;
}

// The name of a standard object type, empty for type 31 and above 54 (proprietary).
QString NomeTipoObjeto(std::uint32_t tipo);
// The number of a type name, -1 when there is none.
int NumeroTipoObjeto(const QString& nome);

// The text of an identifier in the lists: "<type name>, <instance>", or for a proprietary type
// "Objeto[<identifier>], <instance>".
QString TextoObjeto(std::uint32_t id);

// The service's item of "BACCServices", or "Error" without the list or beyond it.
QString NomeServico(LeituraEscritaModuloGenerica* bloco, qint64 servico);

// A newly placed request block: service, device, object, property 85, no index, empty texts,
// ReadPropertyMultiple, priority 8, reliability, and the write type of the library's subtype.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_bacc_table into `codigo`, or false, `codigo` untouched, with an error
// line per faulty block.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace bacc
