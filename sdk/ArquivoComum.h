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
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "ModoArquivo.h"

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

// Writing: the one way every writer of the program and its tools puts a file in place. The bytes
// go to a temporary created exclusively beside the target (O_CREAT|O_EXCL|O_NOFOLLOW under a fresh
// name: never a fixed name, never through a link), then the temporary takes the target's place.
// The rename replaces only a regular file, and only one the caller allows; a link (to anything), a
// folder, a FIFO or a device at the target stays as it is, and so do its bytes.

enum class Gravacao {
    Gravado,
    NaoComum, // something other than a regular file lies at the target: kept
    Alheio,   // a regular file the caller did not allow to be replaced: kept
    Erro      // the system refused (no folder, no room, no right): nothing changed; errno says why
};

// Whether the regular file found at the target may be replaced (its lstat). Unset: any may. It is
// asked again only when the file changed while the bytes were written, the last time with the
// file already moved aside: a rule judges by `st`, not by what the target's name holds.
using PodeSubstituir = std::function<bool(const struct stat&)>;

// The rule of a copy that goes only where nothing lies: it replaces no file.
inline bool NadaSubstitui(const struct stat&) {
    return false;
}

// Whether `a` and `b` name the same file on disk (after links), both existing.
inline bool MesmoArquivoNoDisco(const std::filesystem::path& a, const std::filesystem::path& b) {
    struct stat sa {};
    struct stat sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

namespace detalhe {

// What lies at the target now: Gravado when nothing does or a regular file the caller allows.
inline Gravacao AlvoSubstituivel(const std::filesystem::path& destino, const PodeSubstituir& pode,
                                 struct stat& st, bool& existe) {
    existe = false;
    if (::lstat(destino.c_str(), &st) != 0)
        return errno == ENOENT ? Gravacao::Gravado : Gravacao::Erro;
    existe = true;
    if (!S_ISREG(st.st_mode))
        return Gravacao::NaoComum;
    if (pode && !pode(st))
        return Gravacao::Alheio;
    return Gravacao::Gravado;
}

// The file the caller judged, untouched since: same file, size and time of change.
inline bool MesmaEstampa(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// The temporary's pattern: the target's name and six random characters, cut to the longest name a
// folder takes (at a character's start) so that a long target's name still finds a temporary.
inline std::string ModeloTemporario(const std::filesystem::path& destino) {
    std::string nome = destino.filename().string();
    constexpr std::size_t kSufixo = 7; // ".XXXXXX"
    if (nome.size() + kSufixo > NAME_MAX) {
        std::size_t corte = NAME_MAX - kSufixo;
        while (corte > 0 && (static_cast<unsigned char>(nome[corte]) & 0xC0) == 0x80)
            --corte;
        nome.resize(corte);
    }
    return (destino.parent_path() / (nome + ".XXXXXX")).string();
}

// Tests only: called between the writer's last look at the target and the rename, the moment
// another program may put something there. Null in the program.
inline void (*antesDeTrocar)(const std::filesystem::path& destino) = nullptr;

// Whether `a` and `b` are the same file (device and inode).
inline bool MesmoInode(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether `caminho` is still the temporary the writer made (`nosso`): only that is ever removed.
inline bool AindaNosso(const std::string& caminho, const struct stat& nosso) {
    struct stat st {};
    return ::lstat(caminho.c_str(), &st) == 0 && MesmoInode(st, nosso);
}

// A plain rename, where the file system knows neither of the one-step forms.
inline Gravacao RenomearSimples(const std::string& temporario, const std::filesystem::path& destino,
                                int& erro) {
    if (::rename(temporario.c_str(), destino.c_str()) != 0) {
        erro = errno;
        return Gravacao::Erro;
    }
    return Gravacao::Gravado;
}

// Puts the written temporary in place where nothing lies: the rename refuses whatever came in the
// meantime.
inline Gravacao PorOndeNadaHa(const std::string& temporario, const std::filesystem::path& destino,
                              int& erro) {
    if (::renameat2(AT_FDCWD, temporario.c_str(), AT_FDCWD, destino.c_str(), RENAME_NOREPLACE) == 0)
        return Gravacao::Gravado;
    if (errno == EEXIST) {
        struct stat agora {};
        return ::lstat(destino.c_str(), &agora) == 0 && S_ISREG(agora.st_mode) ? Gravacao::Alheio
                                                                               : Gravacao::NaoComum;
    }
    if (errno != EINVAL && errno != ENOSYS) { // a file system without it takes a plain rename
        erro = errno;
        return Gravacao::Erro;
    }
    return RenomearSimples(temporario, destino, erro);
}

// Looks at the target once more and puts the written temporary in place. A file there is swapped
// with the temporary in one step, then what came out is looked at: anything but the file judged
// at the last look (or one the caller still allows, when only its bytes changed) is swapped back,
// so that what arrived in between is kept.
inline Gravacao PorNoLugar(const std::string& temporario, const std::filesystem::path& destino,
                           const PodeSubstituir& pode, const struct stat& antes, bool existia, int& erro) {
    struct stat agora {};
    if (::lstat(destino.c_str(), &agora) != 0) {
        if (errno != ENOENT) {
            erro = errno;
            return Gravacao::Erro;
        }
        if (antesDeTrocar)
            antesDeTrocar(destino);
        return PorOndeNadaHa(temporario, destino, erro);
    }
    if (!S_ISREG(agora.st_mode))
        return Gravacao::NaoComum;
    if (!existia) // came while the bytes were written: nobody allowed it to go
        return Gravacao::Alheio;
    if (!MesmaEstampa(antes, agora) && pode && !pode(agora))
        return Gravacao::Alheio;
    if (antesDeTrocar)
        antesDeTrocar(destino);
    if (::renameat2(AT_FDCWD, temporario.c_str(), AT_FDCWD, destino.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT) // gone meanwhile: nothing of anyone's is lost where nothing lies
            return PorOndeNadaHa(temporario, destino, erro);
        if (errno != EINVAL && errno != ENOSYS) {
            erro = errno;
            return Gravacao::Erro;
        }
        return RenomearSimples(temporario, destino, erro);
    }
    struct stat saiu {};
    Gravacao g = Gravacao::Gravado;
    if (::lstat(temporario.c_str(), &saiu) != 0)
        return Gravacao::Gravado; // already removed by someone else
    if (!S_ISREG(saiu.st_mode))
        g = Gravacao::NaoComum;
    else if (!MesmoInode(saiu, agora) || (!MesmaEstampa(saiu, agora) && pode && !pode(saiu)))
        g = Gravacao::Alheio;
    if (g == Gravacao::Gravado) {
        ::unlink(temporario.c_str());
        return g;
    }
    if (::renameat2(AT_FDCWD, temporario.c_str(), AT_FDCWD, destino.c_str(), RENAME_EXCHANGE) != 0)
        erro = errno; // what came stays at the temporary's name, never removed
    return g;
}

// The folder's entry made durable too, so that a crash right after leaves the new file or the old.
inline void SincronizarPasta(const std::filesystem::path& destino) {
    const std::filesystem::path pasta = destino.has_parent_path() ? destino.parent_path() : ".";
    const int fd = ::open(pasta.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)::fsync(fd);
        ::close(fd);
    }
}

} // namespace detalhe

// A new file's mode and owner taken over from the file it follows (a renamed document's old file).
struct ModoHerdado {
    mode_t modo = 0;
    uid_t dono = 0;
    gid_t grupo = 0;
};

// The mode and owner of the regular file at `caminho`; nothing when no regular file lies there.
inline std::optional<ModoHerdado> ModoDe(const std::filesystem::path& caminho) {
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return ModoHerdado{static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// Writes `bytes` to `destino` through an exclusive temporary beside it. A replaced file keeps its
// mode and, where the system lets it, its owner; a new one those of `herdado` when given, else
// what the user's umask leaves. Anything but Gravado leaves the target as it was and no temporary
// behind.
inline Gravacao GravarArquivoComum(const std::filesystem::path& destino, std::string_view bytes,
                                   const PodeSubstituir& pode = {},
                                   const std::optional<ModoHerdado>& herdado = std::nullopt) {
    struct stat antes {};
    bool existia = false;
    if (const Gravacao g = detalhe::AlvoSubstituivel(destino, pode, antes, existia); g != Gravacao::Gravado)
        return g;
    if (const auto nome = destino.filename(); nome.empty() || nome == "." || nome == "..") {
        errno = EISDIR; // names a folder, not a file in it
        return Gravacao::Erro;
    }
    std::string modelo = detalhe::ModeloTemporario(destino);
    // mkostemp opens with O_CREAT|O_EXCL: a name that exists, a link too, is never opened.
    const int fd = ::mkostemp(modelo.data(), O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return Gravacao::Erro;
    int erro = 0;
    struct stat nosso {};
    if (::fstat(fd, &nosso) != 0)
        erro = errno;
    for (std::size_t escritos = 0; erro == 0 && escritos < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + escritos, bytes.size() - escritos);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            erro = n < 0 ? errno : EIO;
        else
            escritos += static_cast<std::size_t>(n);
    }
    ModoHerdado modo{static_cast<mode_t>(0666 & ~UmaskAtual()), ::geteuid(), ::getegid()};
    if (existia)
        modo = {static_cast<mode_t>(antes.st_mode & 07777), antes.st_uid, antes.st_gid};
    else if (herdado)
        modo = *herdado;
    // The file stays its owner's where the system lets the writer give it back (a privileged
    // writer, or the owner's own group); else it is the writer's.
    if (modo.dono != ::geteuid() || modo.grupo != ::getegid())
        (void)!::fchown(fd, modo.dono, modo.grupo);
    if (erro == 0 && (::fchmod(fd, modo.modo) != 0 || ::fsync(fd) != 0))
        erro = errno;
    if (::close(fd) != 0 && erro == 0)
        erro = errno;
    const Gravacao resultado =
        erro == 0 ? detalhe::PorNoLugar(modelo, destino, pode, antes, existia, erro) : Gravacao::Erro;
    if (resultado == Gravacao::Gravado)
        detalhe::SincronizarPasta(destino);
    else if (detalhe::AindaNosso(modelo, nosso))
        ::unlink(modelo.c_str());
    errno = erro;
    return resultado;
}

} // namespace arquivo
