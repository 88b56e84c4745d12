#pragma once

// The mode of a file written through a temporary file and renamed over its target. Temporary
// files are made for the owner alone; the file the user finds must not be: a replaced file keeps
// its own mode, a new one gets what the user's umask leaves of read and write for everyone, as a
// file created in place would.

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace arquivo {

// The process's umask, read without changing it (other threads may be creating files).
inline mode_t UmaskAtual() {
    std::ifstream status("/proc/self/status");
    std::string linha;
    while (std::getline(status, linha))
        if (linha.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(linha.c_str() + 6, nullptr, 8) & 0777);
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

} // namespace arquivo
