#pragma once

// What lies at a path that is no regular file, in words: the program, its packages and its tools
// refuse a folder, a FIFO, a device or a link where they read or write a file, and say it in one
// sentence that names what is there. No Qt.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <string_view>

#include "MotivoSistema.h"

namespace arquivo {

namespace detalhe {

// The kind of file `modo` tells, with its article.
inline const char* TipoDeArquivo(mode_t modo) {
    if (S_ISREG(modo))
        return "um arquivo comum";
    if (S_ISDIR(modo))
        return "uma pasta";
    if (S_ISFIFO(modo))
        return "um FIFO";
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return "um dispositivo";
    if (S_ISSOCK(modo))
        return "um socket";
    if (S_ISLNK(modo))
        return "uma ligação simbólica";
    return "um arquivo especial";
}

} // namespace detalhe

// What lies at `caminho` now, as the link itself and where it leads: "uma pasta", "um FIFO",
// "uma ligação simbólica para 'x', que leva a uma pasta". Looked at after the refusal, for the
// words only: what was refused may have changed since, and is then said as it is.
inline std::string OQueHa(const std::filesystem::path& caminho) {
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0) {
        const int erro = errno;
        if (erro == ENOENT || erro == ENOTDIR)
            return "um nome que não leva a nenhum arquivo";
        if (erro == ELOOP)
            return "um caminho com um laço de ligações simbólicas";
        return "um caminho que não pôde ser examinado (" + sistema::Motivo(erro) + ')';
    }
    if (S_ISREG(st.st_mode))
        return "um arquivo comum trocado por outro programa enquanto era usado";
    if (!S_ISLNK(st.st_mode))
        return detalhe::TipoDeArquivo(st.st_mode);
    std::string texto = "uma ligação simbólica";
    std::string alvo(4096, '\0');
    const ssize_t n = ::readlink(caminho.c_str(), alvo.data(), alvo.size());
    if (n > 0 && static_cast<std::size_t>(n) < alvo.size()) {
        alvo.resize(static_cast<std::size_t>(n));
        texto += " para '" + alvo + '\'';
    }
    struct stat destino {};
    if (::stat(caminho.c_str(), &destino) == 0)
        return texto + ", que leva a " + detalhe::TipoDeArquivo(destino.st_mode);
    const int erro = errno;
    if (erro == ENOENT || erro == ENOTDIR)
        return texto + ", que não leva a nenhum arquivo";
    if (erro == ELOOP)
        return texto + ", que leva a um laço de ligações simbólicas";
    return texto;
}

// The one sentence, without its final stop: "'<nome>' não é um arquivo comum: é uma pasta".
// `nome` is the file as the user knows it (as named in a list or an include), `caminho` where
// it lies.
inline std::string MotivoNaoComum(std::string_view nome, const std::filesystem::path& caminho) {
    return '\'' + std::string(nome) + "' não é um arquivo comum: é " + OQueHa(caminho);
}

inline std::string MotivoNaoComum(const std::filesystem::path& caminho) {
    return MotivoNaoComum(caminho.string(), caminho);
}

// The same, where a write found it at its target and left it there.
inline std::string MotivoNaoComumMantido(std::string_view nome, const std::filesystem::path& caminho) {
    return MotivoNaoComum(nome, caminho) + "; fica como está";
}

inline std::string MotivoNaoComumMantido(const std::filesystem::path& caminho) {
    return MotivoNaoComumMantido(caminho.string(), caminho);
}

} // namespace arquivo
