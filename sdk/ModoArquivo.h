#pragma once

// The mode of a file written through a temporary file and renamed over its target. Temporary
// files are made for the owner alone; the file the user finds must not be: a replaced file keeps
// its own mode, a new one gets what the user's umask leaves of read and write for everyone, as a
// file created in place would.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace arquivo {

// The process's umask, read without changing it (other threads may be creating files).
inline mode_t UmaskAtual() {
    // Plain reads: a stream would build the C++ locale, which a start otherwise never needs.
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char bytes[8192];
        std::size_t n = 0;
        while (n < sizeof bytes - 1) {
            const ssize_t r = ::read(fd, bytes + n, sizeof bytes - 1 - n);
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                break;
            n += static_cast<std::size_t>(r);
        }
        ::close(fd);
        bytes[n] = '\0';
        if (const char* linha = std::strstr(bytes, "\nUmask:"))
            return static_cast<mode_t>(std::strtoul(linha + 7, nullptr, 8) & 0777);
    }
    const mode_t m = ::umask(022);
    ::umask(m);
    return m;
}

} // namespace arquivo
