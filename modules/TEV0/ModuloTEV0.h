#pragma once

// The TEV module's table: the address of the one TEV block's setpoint.

#include <QStringList>

#include "ContratoModulo.h"

namespace tev0 {

inline constexpr const char* kId = "tev0";
inline constexpr const char* kDescricao = "TEV";
inline constexpr const char* kVersao = "1.01";
inline constexpr int kFlags = 0x14;

// `__module_tev0_table`. A second TEV block is refused with one line on it.
bool Compilar(const ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros);

} // namespace tev0
