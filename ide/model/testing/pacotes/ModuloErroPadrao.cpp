// A module package that does something with its process's standard error in its initialiser and
// then loads a library of the tests ("erro/libdravik_teste_jansson.so" beside it) that needs a system
// library, libjansson.so.4, found through that library's RUNPATH (the folder above the package's
// own) and then the system's, as a package that picks a back end at its load does: it puts /dev/null
// at its standard error, or closes it, or opens a log of its own there ("<id>.log" beside it), or
// leaves it alone. One only silences it and loads nothing. Others do what no package should to
// descriptors it did not open, before the same load: one closes the loader's log of the package probe
// (the highest pipe open for writing only); one closes every descriptor from 3 up, then opens its log
// ("<id>.log"); one puts its log over every descriptor it may use; one writes a line into the
// probe's log saying its request is over and a next one begins; one writes into every descriptor it
// finds open. And two load the library later than their load: from a thread they start, or from a
// timer's signal a second after it.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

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

// The highest descriptor open on a pipe for writing only, or -1.
[[maybe_unused]] int UltimoTuboDeEscrita() {
    for (int f = 65535; f >= 3; --f) {
        struct stat s {};
        const int modo = ::fcntl(f, F_GETFL);
        if (modo >= 0 && (modo & O_ACCMODE) == O_WRONLY && ::fstat(f, &s) == 0 && S_ISFIFO(s.st_mode))
            return f;
    }
    return -1;
}

[[maybe_unused]] int AbrirRegistroProprio() {
    const int registro =
        ::open((PastaPropria() + MOD_ID ".log").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (registro >= 0) {
        static const char kLinha[] = "registro do pacote\n";
        (void)!::write(registro, kLinha, sizeof kLinha - 1);
    }
    return registro;
}

[[maybe_unused]] void CarregarBiblioteca() {
    // By its path: what is searched then is the system library, from that library's own RUNPATH,
    // whatever code between the package and the loader calls the loader.
    (void)::dlopen((PastaPropria() + "erro/libdravik_teste_jansson.so").c_str(), RTLD_NOW | RTLD_LOCAL);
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
    if (const int f = UltimoTuboDeEscrita(); f >= 0)
        ::close(f);
#elif defined(ERRO_CERRA)
    ::close_range(3, ~0U, 0);
    (void)AbrirRegistroProprio();
#elif defined(ERRO_DUPLICA)
    if (const int registro = AbrirRegistroProprio(); registro >= 0)
        for (long f = 0, fim = ::sysconf(_SC_OPEN_MAX); f < fim; ++f)
            if (f != registro)
                ::dup2(registro, static_cast<int>(f));
#elif defined(ERRO_FORJA)
    if (const int f = UltimoTuboDeEscrita(); f >= 0) {
        static const char kMarcas[] = "dravik_sonda fim\ndravik_sonda inicio\n";
        (void)!::write(f, kMarcas, sizeof kMarcas - 1);
    }
#elif defined(ERRO_ESCREVE)
    if (DIR* pasta = ::opendir("/proc/self/fd")) {
        const int proprio = ::dirfd(pasta);
        while (const dirent* e = ::readdir(pasta)) {
            const int f = std::atoi(e->d_name);
            static const char kLixo[] = "lixo do pacote ";
            if (f > 2 && f != proprio)
                (void)!::write(f, kLixo, sizeof kLixo - 1);
        }
        ::closedir(pasta);
    }
#endif
#if defined(ERRO_FIO)
    std::thread([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        CarregarBiblioteca();
    }).detach();
#elif defined(ERRO_ALARME)
    ::signal(SIGALRM, [](int) { CarregarBiblioteca(); });
    ::alarm(1);
#elif !defined(ERRO_SO_SILENCIA)
    CarregarBiblioteca();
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
