#pragma once

// The output of a host tool. It is named on the command line: a regular file of that name is the
// user's choice and is replaced. A file the run read (its input, an included file, a picture a page
// shows; also through a link or another name of the same file) and anything but a regular file (a
// link, a folder, a FIFO, a device) never are. The tools record each file as they open it and ask
// here before they write or remove anything at the output.

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ArquivoComum.h"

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
    return std::string("não foi possível gravar (") + std::strerror(errno) + ')';
}

} // namespace ferramenta
