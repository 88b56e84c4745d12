#pragma once

// Test packages: the package dies (SIGSEGV) while a file named after `chamada` lies beside it
// ("<package>.<chamada>"), which nothing a kept verdict rests on names.

#include <csignal>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>

namespace pacote_teste {

inline void MorrerSe(const char* chamada) {
    static const int marca = 0;
    Dl_info aqui{};
    struct stat s {};
    if (::dladdr(&marca, &aqui) != 0 && aqui.dli_fname != nullptr &&
        ::stat((std::string(aqui.dli_fname) + '.' + chamada).c_str(), &s) == 0)
        std::raise(SIGSEGV);
}

} // namespace pacote_teste
