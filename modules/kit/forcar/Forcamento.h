#pragma once

// Forcing a point of a running program, the same in every package: the block's code keeps writing
// its value while the forced flag is clear, so the flag goes first and the values after it. A
// failed value write puts the flag back as it was found, so the controller never keeps a forced
// point with a value that was not written, and the block's mark on the diagram agrees with it.

#include <functional>
#include <vector>

#include "LeituraEscritaModuloDebugGenerica.h"

namespace kit {

// One write to the controller; true when it took it.
using Escrita = std::function<bool(LeituraEscritaModuloDebugGenerica&)>;

// The forced flag at that offset; false when the read fails.
bool LerForcado(LeituraEscritaModuloDebugGenerica& debug, int offsetForcado);

// Sets the flag, then writes the values in order, stopping at the first failure. On success the
// block is marked forced. On a failed value write the flag gets back the state `forcado` held;
// when even that fails the block is marked forced, as the controller then holds it. `forcado`
// ends as the flag the controller holds.
bool Forcar(LeituraEscritaModuloDebugGenerica& debug, int offsetForcado, bool& forcado,
            const std::vector<Escrita>& valores);

// Clears the flag; on success the mark goes too. The value is left as it is.
bool Liberar(LeituraEscritaModuloDebugGenerica& debug, int offsetForcado);

} // namespace kit
