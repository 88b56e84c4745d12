// Loads one package as the program would, binding every symbol now, and looks up the exports
// named after it; then leaves without running anything else. The program runs this in a child
// process before it loads a package itself: a package whose tables or initialisers are garbage
// kills this process, not the program.
//   dravik_sonda <package file> [export ...]
// Exit 0: the package loads. 1: the loader refused it (its reason on standard output). A signal:
// the package crashes whoever loads it.

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    // A crash here is the expected verdict on a damaged package, not something to keep.
    const rlimit semNucleo{0, 0};
    setrlimit(RLIMIT_CORE, &semNucleo);
    if (argc < 2) {
        std::fputs("uso: dravik_sonda <pacote> [exportação ...]\n", stderr);
        return 2;
    }
    void* pacote = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (pacote == nullptr) {
        const char* erro = dlerror();
        std::printf("%s\n", erro != nullptr ? erro : "o carregador recusou o pacote");
        std::fflush(stdout);
        _exit(1);
    }
    // Looking an export up walks the package's hash, symbol and string tables, as the program's
    // own look-ups will; a missing export is the program's to report, not a damage.
    for (int i = 2; i < argc; ++i)
        (void)dlsym(pacote, argv[i]);
    std::fflush(stdout);
    // No destructors, no leak check at exit: only the load is judged.
    _exit(0);
}
