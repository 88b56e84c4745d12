// A module package whose own initialiser runs when it is loaded and never returns well: it dies
// (INICIO_MORRE), or dies only while a file of its own lies beside it ("<package>.morre",
// INICIO_MORRE_SE), or sends its process SIGTERM while one lies there ("<package>.termina",
// INICIO_TERMINA_SE), takes a minute (INICIO_DEMORA), or waits while a file of its own lies beside it
// ("<package>.demora", INICIO_DEMORA_SE), ends its process as if all went well (INICIO_SAI), or with
// the code the probe's worker ends with when it cannot answer (INICIO_SAI125),
// or returns but leaves its process unable to open one more file, so that the next package loaded
// there fails (INICIO_ESGOTA); or whose _ModuleInfo, which the program calls
// at its start, dies (INFO_MORRE); or that calls a function no library defines, from an export the
// program calls only at a build (SIMBOLO_AUSENTE): bound lazily it loads, and dies at that call.
// Its tables are whole; only loading it and calling it tells.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ContratoModulo.h"

namespace {

// Whether the package's own file with that ending added lies beside it.
[[maybe_unused]] bool Existe(const char* fim) {
    static const int marca = 0;
    Dl_info aqui{};
    struct stat s {};
    return ::dladdr(&marca, &aqui) != 0 && aqui.dli_fname != nullptr &&
           ::stat((std::string(aqui.dli_fname) + fim).c_str(), &s) == 0;
}

const bool iniciado = [] {
#if defined(INICIO_MORRE)
    std::raise(SIGSEGV);
#elif defined(INICIO_MORRE_SE)
    if (Existe(".morre"))
        std::raise(SIGSEGV);
#elif defined(INICIO_TERMINA_SE)
    if (Existe(".termina"))
        std::raise(SIGTERM);
#elif defined(INICIO_DEMORA_SE)
    for (int i = 0; i < 6000 && Existe(".demora"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
#elif defined(INICIO_DEMORA)
    std::this_thread::sleep_for(std::chrono::minutes(1));
#elif defined(INICIO_SAI)
    std::_Exit(0);
#elif defined(INICIO_SAI125)
    std::_Exit(125);
#elif defined(INICIO_ESGOTA)
    // No descriptor above the lowest free one.
    const int livre = ::fcntl(0, F_DUPFD, 0);
    if (livre >= 0) {
        ::close(livre);
        const rlimit limite{static_cast<rlim_t>(livre), static_cast<rlim_t>(livre)};
        ::setrlimit(RLIMIT_NOFILE, &limite);
    }
#endif
    return true;
}();

} // namespace

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return iniciado ? "1.0" : "";
}

#if defined(INFO_MORRE)
DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    if (std::raise(SIGSEGV) != 0)
        return;
    *nome = QStringLiteral("morr");
    *descricao = QStringLiteral("Morre");
    *flags = 0;
}
#endif

#if defined(SIMBOLO_AUSENTE)
extern "C" bool dravik_funcao_que_nenhuma_biblioteca_define();

DRAVIK_EXPORTA bool _Precompile(ListaBlocosModulo*, LeituraEscritaModuloGlobaisGenerica*) {
    return dravik_funcao_que_nenhuma_biblioteca_define();
}
#endif
