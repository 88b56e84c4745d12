#pragma once

// The trend log module's rules apart from its page: a new block's file id and size, the size of
// each block's data array before the build, and the module table.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace tlog {

inline constexpr const char* kId = "tlog";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Históricos", "1.06", 0x2D6};

inline constexpr const char* kErroEspaco =
    "Históricos: espaço insuficiente para armazenamento dos históricos!";
inline constexpr const char* kErroDuplicado = "Históricos: bloco com ID de arquivo duplicado!";
inline constexpr const char* kErroMesmoId = "Históricos: bloco com o mesmo ID";
inline constexpr const char* kErroFileId = "Históricos: ID de arquivo inválido (%1)! Use de 0 a 65535.";
inline constexpr const char* kErroNumBlocos = "Históricos: número de blocos inválido (%1)! Use de 0 a 255.";
inline constexpr const char* kErroVariavel = "Históricos: o bloco não tem a variável '%1'!";
inline constexpr const char* kErroTrendlogs =
    "Históricos: o equipamento não informa o espaço de armazenamento dos históricos (lista \"Trendlogs\")!";

// Storage blocks of a log of that many records, as the page counts them.
inline constexpr int kRegistrosPorBloco = 112;
inline constexpr const char* kArrayDados = "FILE_DATA2";

// The module value of the block, empty when it has none.
QString ValorModulo(LeituraEscritaModuloGenerica& bloco, const char* nome);
// Whether the library block carries its description into the table.
bool IncluiNome(LeituraEscritaModuloGenerica& bloco);

// A new block: the next file id of the project (advancing its counter), 6 blocks and the
// description its library block asks for.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, LeituraEscritaModuloGlobaisGenerica* globais);

// Sizes each block's data array to its log. Blocks whose size is no number are left to the
// table's check.
void PreCompilar(const ListaBlocosModulo& blocos);

// The source of __module_tlog_table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace tlog
