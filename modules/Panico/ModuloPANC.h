#pragma once

// The panic module's rules apart from its page: a new block's values and the module table.

#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace panico {

inline constexpr const char* kId = "panc";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "Panico", "1.03", 0x16};

// Empty "location", then empty "message".
void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// `__module_panc_table`: a count, then per block the addresses of its variable, location and
// message, then the texts. False at the first faulty block, with one error line on it.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace panico
