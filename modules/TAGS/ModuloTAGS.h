#pragma once

// The tags module's rules apart from its windows: a new tag's name and the module table.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace tags {

inline constexpr const char* kId = "tags";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "TAGs", "1.01", 0xD7};

inline constexpr const char* kErroDuplicado = "Bloco com TAG duplicado";
inline constexpr const char* kErroTipo = "TAGS: tipo de variável inválido ('%1') no bloco";
inline constexpr const char* kErroVariavel = "TAGS: variável '%1' não existe no bloco";

// The module value (or the library's, `biblioteca`); null when the block has none.
QString Valor(LeituraEscritaModuloGenerica& bloco, const char* nome, bool biblioteca = false);

// "bool" 0, "int" 1, "float" 2; -1 for anything else.
int CodigoTipo(const QString& tipo);

// A new tag block's name: "Tag_" + the project's counter (the global "next_tag"), advanced. A
// project without globals counts in the package's memory.
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco, LeituraEscritaModuloGlobaisGenerica* globais);

// The source of __module_tags_table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace tags
