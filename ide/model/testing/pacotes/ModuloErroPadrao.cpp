// A module package that does something with its process's standard error in its initialiser and
// then loads a library of the tests ("erro/libdravik_teste_jansson.so" beside it) that needs a system
// library, libjansson.so.4, found through that library's RUNPATH (the folder above the package's
// own) and then the system's, as a package that picks a back end at its load does: it puts /dev/null
// at its standard error, or closes it, or opens a log of its own there ("<id>.log" beside it), or
// leaves it alone. One only silences it and loads nothing. One takes away the first pipe above
// standard error open for writing only, which is where the package probe's loader writes its log.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "ContratoModulo.h"

namespace {

[[maybe_unused]] std::string PastaPropria() {
    static const int marca = 0;
    Dl_info aqui{};
    if (::dladdr(&marca, &aqui) == 0 || aqui.dli_fname == nullptr)
        return {};
    std::string pasta = aqui.dli_fname;
    pasta.resize(pasta.rfind('/') + 1);
    return pasta;
}

[[maybe_unused]] void NadaEm(int descritor) {
    const int nada = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nada >= 0 && nada != descritor) {
        ::dup2(nada, descritor);
        ::close(nada);
    }
}

[[maybe_unused]] const bool feito = [] {
#if defined(ERRO_SILENCIA) || defined(ERRO_SO_SILENCIA)
    NadaEm(2);
#elif defined(ERRO_FECHA)
    ::close(2);
#elif defined(ERRO_PROPRIO)
    ::close(2);
    // The lowest descriptor free: standard error's.
    const int registro =
        ::open((PastaPropria() + MOD_ID ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (registro >= 0) {
        static const char kLinha[] = "registro do pacote\n";
        (void)!::write(registro, kLinha, sizeof kLinha - 1);
    }
#elif defined(ERRO_TOMA_REGISTRO)
    for (int f = 3; f < 64; ++f) {
        struct stat s {};
        const int modo = ::fcntl(f, F_GETFL);
        if (::fstat(f, &s) == 0 && S_ISFIFO(s.st_mode) && modo >= 0 && (modo & O_ACCMODE) == O_WRONLY) {
            NadaEm(f);
            break;
        }
    }
#endif
#if !defined(ERRO_SO_SILENCIA)
    // By its path: what is searched then is the system library, from that library's own RUNPATH,
    // whatever code between the package and the loader calls the loader.
    (void)::dlopen((PastaPropria() + "erro/libdravik_teste_jansson.so").c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
#if defined(ERRO_FECHA)
    // Something at standard error again, so that a later open of the program's does not land there.
    NadaEm(2);
#endif
    return true;
}();

} // namespace

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral(MOD_ID);
    *descricao = QStringLiteral("Erro padrão");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return "1.0-teste";
}
