#pragma once

// The Modbus master module's rules apart from its pages: identity, the values of a new request
// block, the build's messages and the table of one build.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace mdbm {

inline constexpr const char* kId = "mdbm";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Modbus mestre", "1.10", 0x77};

// The equipment's list of the controller's Modbus master services.
inline constexpr const char* kListaServicos = "MDBMServices";
// The name of a service that the list does not have.
inline constexpr const char* kServicoErro = "Error";

// A service's channel, told by its name: "RTU" a serial line, else "UDP" or "TCP" an IP connection
// (tested in that order, case counts); any other name is neither, and no request can use it.
enum class Canal { Serial, IP, Nenhum };
Canal CanalDoServico(const QString& nome);

// The build's messages; those with "%1" name the offending text.
inline constexpr const char* kMsgSemTipo = "MDBM: Bloco sem tipo definido!";
inline constexpr const char* kMsgTipoInvalido = "MDBM: Bloco com tipo inválido!";
inline constexpr const char* kMsgSemSubtipo = "MDBM: Bloco sem subtipo definido!";
inline constexpr const char* kMsgSubtipoInvalido = "MDBM: Bloco com subtipo inválido!";
inline constexpr const char* kMsgSemServico = "MDBM: Bloco sem serviço definido!";
inline constexpr const char* kMsgSemEscravo = "MDBM: Bloco sem endereço escravo definido!";
inline constexpr const char* kMsgSemFuncao = "MDBM: Bloco sem função modbus definida!";
inline constexpr const char* kMsgSemRegistro = "MDBM: bloco sem registro definido!";
inline constexpr const char* kMsgInteiroInvalido = "MDBM: '%1' não é um inteiro válido!";
inline constexpr const char* kMsgRegistroForaDaFaixa = "MDBM: registro deve estar entre 0 e 65535!";
inline constexpr const char* kMsgSemFormato = "MDBM: bloco sem formato definido!";
inline constexpr const char* kMsgSemByteOrder = "MDBM: bloco sem ByteOrder definido!";
inline constexpr const char* kMsgSemVariavel = "MDBM: Bloco sem variável definida!";
inline constexpr const char* kMsgVariavelNaoExiste = "MDBM: variável '%1' não existe no bloco!";
inline constexpr const char* kMsgSemIntervalo = "MDBM: bloco sem Read/Write Interval definido!";
inline constexpr const char* kMsgIntervaloForaDaFaixa = "MDBM: intervalo deve estar entre 0 e 36000!";
inline constexpr const char* kMsgFloatInvalido = "MDBM: '%1' não é um float válido!";
// The service's name, the block's name (its "name", else its description, else its instance name)
// and its diagram.
inline constexpr const char* kMsgServicoSemCanal =
    "MDBM: o serviço '%1' do bloco '%2' (diagrama '%3') não é serial (RTU) nem IP (TCP ou UDP)!";

// A newly placed request block: service 0, slave 1 at port 502 unit 1, function 3 for a read
// ("type" exactly "read") else 16, register 0, format 0 ("float", 4, for the real subtypes), byte
// order 0, empty texts, 8 registers.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_mdbm_table into `codigo`, or false, `codigo` untouched, with an error
// line per faulty block.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace mdbm
