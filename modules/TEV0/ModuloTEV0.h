#pragma once

// The TEV module's table: the address of the one TEV block's setpoint.

#include <QStringList>

#include "ContratoModulo.h"
#include "IdentidadeModulo.h"

namespace tev0 {

inline constexpr const char* kId = "tev0";
inline constexpr kit::IdentidadeModulo kIdentidade{kId, "TEV", "1.01", 0x14};

// `__module_tev0_table`. A second TEV block is refused with one line on it.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace tev0
