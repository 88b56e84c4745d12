#pragma once

// The inputs and the output of a host tool. Every file the tool reads (its source, a file the source
// includes, a picture a page shows) is read as the program reads a file from outside
// (ArquivoComum.h): a regular file of bounded size, or nothing, and a folder, a FIFO or a device
// there is refused at once, never waited on. The output is named on the command line: a regular
// file of that name is the user's choice and is replaced. A file the run read (also through a link
// or another name of the same file) and anything but a regular file (a link, a folder, a FIFO, a
// device) never are. The tools record each file as they open it and ask here before they write or
// remove anything at the output. A failed run removes at its output only what it can tell is a
// tool's own earlier output (it starts with the tool's signature): a run cut short may not yet have
// read every file the input names, so a file of any other content stays. Every answer here is the
// whole message, naming the file.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ArquivoComum.h"
#include "ArquivoNaoComum.h"
#include "MotivoSistema.h"

namespace ferramenta {

// The most a tool reads of one file: as much as the assembler takes of a file it includes.
inline constexpr std::uintmax_t kMaximoEntrada = std::uintmax_t{64} << 20;

// Reads the file at `entrada` into `bytes`. The answer is the reader's; `erro` says why it was not
// read (empty when it was, or when nothing lies there and `faltaEhErro` is false: a file the tool
// may do without).
inline arquivo::Leitura LerEntrada(const std::filesystem::path& entrada, std::string& bytes,
                                   std::string& erro, bool faltaEhErro = true) {
    errno = 0;
    const arquivo::Leitura r = arquivo::LerArquivoComum(entrada, kMaximoEntrada, bytes);
    const int sistema = errno;
    erro.clear();
    switch (r) {
    case arquivo::Leitura::Lido:
        break;
    case arquivo::Leitura::NaoEncontrado:
        if (faltaEhErro)
            erro = entrada.string() + ": não foi possível ler o arquivo (" +
                   sistema::Motivo(sistema != 0 ? sistema : ENOENT) + ')';
        break;
    case arquivo::Leitura::NaoComum:
        erro = arquivo::MotivoNaoComum(entrada);
        break;
    case arquivo::Leitura::ArquivoGrande:
    case arquivo::Leitura::ExpansaoGrande:
        erro = entrada.string() + ": o arquivo excede o tamanho máximo de " + std::to_string(kMaximoEntrada) +
               " bytes";
        break;
    case arquivo::Leitura::Erro:
        erro = entrada.string() + ": não foi possível ler o arquivo (" +
               sistema::Motivo(sistema != 0 ? sistema : EIO) + ')';
        break;
    }
    return r;
}

// Why an output, or the folder an output goes in, given by an empty name is refused: joined to a
// file name it would name the root, alone the working folder. Empty when it has a name. `papel`
// says which it is ("a saída").
inline std::string NomeVazio(const std::filesystem::path& nome, std::string_view papel) {
    return nome.empty() ? std::string(papel) + " não tem nome: um nome vazio não é aceito" : std::string();
}

// Why `saida` may not be written by a run that read `lidos`; empty when it may.
inline std::string SaidaRecusada(const std::filesystem::path& saida,
                                 const std::vector<std::filesystem::path>& lidos) {
    for (const std::filesystem::path& e : lidos)
        if (arquivo::MesmoArquivoNoDisco(e, saida))
            return saida.string() + ": é um arquivo que esta execução lê (" + e.string() +
                   "): fica como está";
    struct stat st {};
    if (::lstat(saida.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return arquivo::MotivoNaoComumMantido(saida);
    return {};
}

// Puts `bytes` in place at `saida` through the one writer; empty when written, else why not. The
// writer's answer goes to `resultado` when given.
inline std::string GravarSaida(const std::filesystem::path& saida, std::string_view bytes,
                               arquivo::Gravacao* resultado = nullptr) {
    errno = 0;
    const arquivo::Gravacao g = arquivo::GravarArquivoComum(saida, bytes);
    const int sistema = errno;
    if (resultado)
        *resultado = g;
    switch (g) {
    case arquivo::Gravacao::Gravado:
        return {};
    case arquivo::Gravacao::NaoComum:
        return arquivo::MotivoNaoComumMantido(saida);
    case arquivo::Gravacao::Alheio:
        // A file that came to the name while the bytes were written (another build's): kept.
        return saida.string() + ": um arquivo surgiu nesse nome durante a gravação: fica como está";
    case arquivo::Gravacao::Erro:
        break;
    }
    return saida.string() + ": não foi possível gravar (" + sistema::Motivo(sistema != 0 ? sistema : EIO) +
           ')';
}

// Removes at `saida` the output an earlier run left: only a regular file whose bytes start with
// `assinatura`. Empty when nothing lies there or it was removed, else why it stays.
inline std::string RemoverSaidaAnterior(const std::filesystem::path& saida, std::string_view assinatura) {
    struct stat visto {};
    if (::lstat(saida.c_str(), &visto) != 0) {
        const int sistema = errno;
        return sistema == ENOENT
                   ? std::string()
                   : saida.string() + ": não foi possível examinar (" + sistema::Motivo(sistema) + ')';
    }
    if (!S_ISREG(visto.st_mode))
        return arquivo::MotivoNaoComumMantido(saida);
    const std::string alheio = saida.string() + ": não é a saída de uma execução anterior: fica como está";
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
    if (::unlink(saida.c_str()) != 0) {
        const int sistema = errno;
        return saida.string() + ": não foi possível remover a saída anterior (" + sistema::Motivo(sistema) +
               ')';
    }
    return {};
}

} // namespace ferramenta
