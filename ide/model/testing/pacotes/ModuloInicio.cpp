// A module package whose own initialiser runs when it is loaded and never returns well: it dies
// (INICIO_MORRE) or takes a minute (INICIO_DEMORA). Its tables are whole; only loading it tells.
#include <chrono>
#include <csignal>
#include <thread>

#include "Exporta.h"

namespace {

const bool iniciado = [] {
#if defined(INICIO_MORRE)
    std::raise(SIGSEGV);
#elif defined(INICIO_DEMORA)
    std::this_thread::sleep_for(std::chrono::minutes(1));
#endif
    return true;
}();

} // namespace

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return iniciado ? "1.0" : "";
}
