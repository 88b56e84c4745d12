#pragma once

// Reads a file that came from outside (a project, an include, a payload): a regular file of a
// bounded size, or nothing. A device (/dev/zero) would fill memory, a FIFO would block for ever:
// neither is ever read. The file is opened without blocking and checked on the open descriptor,
// so a file swapped after the look-up is caught too.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>

namespace arquivo {

enum class Leitura {
    Lido,
    NaoEncontrado,  // no such file
    NaoComum,       // a folder, a device, a FIFO, a socket, a link that loops
    ArquivoGrande,  // more than `maximo` bytes
    ExpansaoGrande, // within `maximo` but more than `restante`
    Erro            // anything else the system refused
};

// Reads the file into `bytes` when it is a regular file of at most `maximo` bytes that fits in
// `restante`.
inline Leitura LerArquivoComum(const std::filesystem::path& caminho, std::uintmax_t maximo,
                               std::uintmax_t restante, std::string& bytes) {
    bytes.clear();
    struct stat antes {};
    if (::stat(caminho.c_str(), &antes) != 0) {
        if (errno == ELOOP) // a link that loops leads to no file
            return Leitura::NaoComum;
        return errno == ENOENT || errno == ENOTDIR ? Leitura::NaoEncontrado : Leitura::Erro;
    }
    if (!S_ISREG(antes.st_mode))
        return Leitura::NaoComum;
    const int fd = ::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return errno == ENOENT ? Leitura::NaoEncontrado : Leitura::Erro;
    struct Fechar {
        int fd;
        ~Fechar() { ::close(fd); }
    } fechar{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return Leitura::Erro;
    if (!S_ISREG(st.st_mode))
        return Leitura::NaoComum;
    const auto tamanho = static_cast<std::uintmax_t>(st.st_size);
    if (tamanho > maximo)
        return Leitura::ArquivoGrande;
    if (tamanho > restante)
        return Leitura::ExpansaoGrande;
    // The file may still grow while it is read: one byte past the bound tells.
    const std::uintmax_t limite = std::min(maximo, restante) + 1;
    bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(tamanho + 1, limite)));
    std::size_t lidos = 0;
    for (;;) {
        if (lidos == bytes.size()) {
            if (bytes.size() >= limite) {
                bytes.clear();
                return lidos > maximo ? Leitura::ArquivoGrande : Leitura::ExpansaoGrande;
            }
            bytes.resize(static_cast<std::size_t>(std::min<std::uintmax_t>(bytes.size() * 2, limite)));
        }
        const ssize_t n = ::read(fd, bytes.data() + lidos, bytes.size() - lidos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            bytes.clear();
            return Leitura::Erro;
        }
        if (n == 0)
            break;
        lidos += static_cast<std::size_t>(n);
    }
    bytes.resize(lidos);
    return Leitura::Lido;
}

inline Leitura LerArquivoComum(const std::filesystem::path& caminho, std::uintmax_t maximo,
                               std::string& bytes) {
    return LerArquivoComum(caminho, maximo, maximo, bytes);
}

} // namespace arquivo
