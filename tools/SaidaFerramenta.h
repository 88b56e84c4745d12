#pragma once

// The output of a host tool. It is named on the command line: a regular file of that name is the
// user's choice and is replaced. A file the run read (its input, an included file, a picture a page
// shows; also through a link or another name of the same file) and anything but a regular file (a
// link, a folder, a FIFO, a device) never are. The tools record each file as they open it and ask
// here before they write or remove anything at the output. A failed run removes at its output only
// what it can tell is a tool's own earlier output (it starts with the tool's signature): a run cut
// short may not yet have read every file the input names, so a file of any other content stays.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ArquivoComum.h"
#include "MotivoSistema.h"

namespace ferramenta {

inline const char* const kNaoComum =
    "existe e não é um arquivo comum (uma ligação, uma pasta, um FIFO ou um dispositivo): fica como está";

// Why `saida` may not be written by a run that read `lidos`; empty when it may.
inline std::string SaidaRecusada(const std::filesystem::path& saida,
                                 const std::vector<std::filesystem::path>& lidos) {
    for (const std::filesystem::path& e : lidos)
        if (arquivo::MesmoArquivoNoDisco(e, saida))
            return "é um arquivo que esta execução lê (" + e.string() + "): fica como está";
    struct stat st {};
    if (::lstat(saida.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return kNaoComum;
    return {};
}

// Puts `bytes` in place at `saida` through the one writer; empty when written, else why not. The
// writer's answer goes to `resultado` when given.
inline std::string GravarSaida(const std::filesystem::path& saida, std::string_view bytes,
                               arquivo::Gravacao* resultado = nullptr) {
    const arquivo::Gravacao g = arquivo::GravarArquivoComum(saida, bytes);
    if (resultado)
        *resultado = g;
    switch (g) {
    case arquivo::Gravacao::Gravado:
        return {};
    case arquivo::Gravacao::NaoComum:
        return kNaoComum;
    case arquivo::Gravacao::Alheio:
        // A file that came to the name while the bytes were written (another build's): kept.
        return "um arquivo surgiu nesse nome durante a gravação: fica como está";
    case arquivo::Gravacao::Erro:
        break;
    }
    return "não foi possível gravar (" + sistema::Motivo(errno) + ')';
}

// Removes at `saida` the output an earlier run left: only a regular file whose bytes start with
// `assinatura`. Empty when nothing lies there or it was removed, else why it stays.
inline std::string RemoverSaidaAnterior(const std::filesystem::path& saida, std::string_view assinatura) {
    struct stat visto {};
    if (::lstat(saida.c_str(), &visto) != 0)
        return errno == ENOENT ? std::string() : "não foi possível examinar (" + sistema::Motivo(errno) + ')';
    if (!S_ISREG(visto.st_mode))
        return kNaoComum;
    const char* const alheio = "não é a saída de uma execução anterior: fica como está";
    const int fd = ::open(saida.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return alheio;
    std::string inicio(assinatura.size(), '\0');
    struct stat aberto {};
    const bool nosso = ::fstat(fd, &aberto) == 0 && arquivo::detalhe::MesmaEstampa(aberto, visto) &&
                       ::pread(fd, inicio.data(), inicio.size(), 0) == static_cast<ssize_t>(inicio.size()) &&
                       inicio == assinatura;
    ::close(fd);
    // Looked at once more just before it goes: a file put there since is not the one read.
    struct stat agora {};
    if (!nosso || ::lstat(saida.c_str(), &agora) != 0 || !arquivo::detalhe::MesmaEstampa(agora, aberto))
        return alheio;
    if (::unlink(saida.c_str()) != 0)
        return "não foi possível remover a saída anterior (" + sistema::Motivo(errno) + ')';
    return {};
}

} // namespace ferramenta
