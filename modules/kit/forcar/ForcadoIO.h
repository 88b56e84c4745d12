#pragma once

// Offsets of the forced flag in the input blocks' data, for the dialogs and the forced query.

#include "Forcamento.h"

namespace io {

inline constexpr int kForcadoAI = 5;
inline constexpr int kForcadoBI = 1;
inline constexpr int kForcadoPULSE = 0;

using kit::LerForcado;

} // namespace io
