/*
 * Sets or clears the forced flag in the controller and keeps the block's mark in step with it.
 */
#include "Forcamento.h"

namespace kit {

bool LerForcado(LeituraEscritaModuloDebugGenerica& debug, int offsetForcado) {
    bool forcado = false;
    if (!debug.LerBool(offsetForcado, &forcado))
        return false;
    return forcado;
}

bool Forcar(LeituraEscritaModuloDebugGenerica& debug, int offsetForcado, bool& forcado,
            const std::vector<Escrita>& valores) {
    if (!debug.EscreverBool(offsetForcado, true))
        return false;
    for (const Escrita& escrever : valores) {
        if (escrever(debug))
            continue;
        // `forcado` still holds the state found before. If it was false and restoring it fails,
        // the flag is still set, so it becomes true. Values written before the failing one are not
        // undone.
        if (!debug.EscreverBool(offsetForcado, forcado))
            forcado = true;
        debug.SetForcado(forcado);
        return false;
    }
    forcado = true;
    debug.SetForcado(true);
    return true;
}

bool Liberar(LeituraEscritaModuloDebugGenerica& debug, int offsetForcado) {
    if (!debug.EscreverBool(offsetForcado, false))
        return false;
    debug.SetForcado(false);
    return true;
}

} // namespace kit
