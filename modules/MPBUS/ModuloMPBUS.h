#pragma once

// The MP-Bus module's rules apart from its pages: profiles, a new block's defaults and the
// module table.

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace mpbus {

inline constexpr const char* kId = "mpb0";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "MP-BUS", "1.02", 0xF6};

// Read/write options of the profiles that have them, in the order they are written.
QStringList OpcoesDoProfile(const QString& profile);
// The library's profile of the block; empty when it has none.
QString ProfileDoBloco(LeituraEscritaModuloGenerica& bloco);

void EscreverValoresPadrao(LeituraEscritaModuloGenerica& bloco);

// The source of __module_mpb0_table into `codigo`, or false with the error lines. A copy goes,
// best effort, to the project's "OBJ" folder when globals are given.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
              LeituraEscritaModuloGlobaisGenerica* globais);

} // namespace mpbus
