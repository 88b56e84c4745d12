#pragma once

// The HTTP POST module's rules apart from its page: identity, defaults, and the build.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace webs {

inline constexpr const char* kId = "webs";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "WebServicos", "1.02", 0xD6};

inline QString Modulo() {
    return QString::fromLatin1(kId);
}

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The copy of the table source a build leaves in the project's "OBJ" folder, beside the program's
// own "__webs_table.src": both hold the same text, credentials included.
inline constexpr const char* kCopiaTabela = "module_webs_table.src";

// The source of __module_webs_table into `codigo`, or false with the error lines.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace webs
