#pragma once

// Reads a file that came from outside (a project, an include, a payload): a regular file of a
// bounded size, or nothing. A device (/dev/zero) would fill memory, a FIFO would block for ever:
// neither is ever read. The file is opened without blocking and checked on the open descriptor,
// so a file swapped after the look-up is caught too.

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
// another program may put something there; and right after the exchange, before what came out is
// looked at. Null in the program.
inline void (*antesDeTrocar)(const std::filesystem::path& destino) = nullptr;
inline void (*aposTrocar)(const std::filesystem::path& destino) = nullptr;
// Tests only: a file system that makes no unnamed file, or knows neither one-step rename.
inline bool semArquivoSemNome = false;
inline bool semTrocaUmPasso = false;

inline int Renomear2(const char* de, const char* para, unsigned int forma) {
    if (semTrocaUmPasso) {
        errno = EINVAL;
        return -1;
    }
    return ::renameat2(AT_FDCWD, de, AT_FDCWD, para, forma);
}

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

// What took the target's name first: another program's regular file, or anything else.
inline Gravacao QuemChegou(const std::filesystem::path& destino) {
    struct stat agora {};
    return ::lstat(destino.c_str(), &agora) == 0 && S_ISREG(agora.st_mode) ? Gravacao::Alheio
                                                                           : Gravacao::NaoComum;
}

} // namespace detalhe

// Moves `de` to `para` only where nothing lies at `para`: never over a file, never through a link,
// never by a copy. A file system without the one-step form gets a second name made only where none
// lies, then the first let go. False with errno (EEXIST: the name is taken).
inline bool RenomearSemSubstituir(const char* de, const char* para) {
    if (detalhe::Renomear2(de, para, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(de, para) != 0)
        return false;
    (void)::unlink(de);
    return true;
}

// What the writer tells its caller as it goes, so that a write cut anywhere leaves nothing the
// caller has not heard of. Each is optional.
struct Avisos {
    // The name the file takes, with its device and inode (`st`): a temporary's beside the target, or
    // the target's own where nothing lies there. Told before the file takes it where the system
    // makes the file unnamed, else right after the temporary was made.
    std::function<void(const std::string& nome, const struct stat& st)> temporario;
    // The file at the target (`st`, as last looked at) is about to be moved out under `nome`.
    std::function<void(const std::string& nome, const struct stat& st)> saindo;
    // The bytes, asked once the temporary's inode is known (a file that names its own inode).
    std::function<std::string(const struct stat& st)> conteudo;
};

// While it lives, the writes of `destino` this thread makes (through whatever function) tell
// `avisos`.
class ObservarGravacao {
public:
    ObservarGravacao(std::filesystem::path destino, Avisos avisos)
        : destino_(std::move(destino).lexically_normal()), avisos_(std::move(avisos)),
          anterior_(DaThread()) {
        pilha_.store(&DaThread, std::memory_order_release);
        DaThread() = this;
    }
    ~ObservarGravacao() { DaThread() = anterior_; }
    ObservarGravacao(const ObservarGravacao&) = delete;
    ObservarGravacao& operator=(const ObservarGravacao&) = delete;
    static const Avisos* Para(const std::filesystem::path& destino) {
        ObservarGravacao*& (*pilha)() = pilha_.load(std::memory_order_acquire);
        if (!pilha)
            return nullptr;
        for (const ObservarGravacao* o = pilha(); o; o = o->anterior_)
            if (o->destino_ == destino.lexically_normal())
                return &o->avisos_;
        return nullptr;
    }

private:
    // The thread's innermost observer. Reached only through `pilha_`, set where an observer is
    // made: a package that never observes its writes carries no thread-local data of the writer's
    // (each would be one more dynamic TLS block for every thread).
    static ObservarGravacao*& DaThread() {
        static thread_local ObservarGravacao* atual = nullptr;
        return atual;
    }
    inline static std::atomic<ObservarGravacao*& (*)()> pilha_{nullptr};

    std::filesystem::path destino_;
    Avisos avisos_;
    ObservarGravacao* anterior_;
};

namespace detalhe {

// Puts the written temporary in place where nothing lies: whatever came in the meantime stays.
inline Gravacao PorOndeNadaHa(const std::string& temporario, const std::filesystem::path& destino,
                              int& erro) {
    if (RenomearSemSubstituir(temporario.c_str(), destino.c_str()))
        return Gravacao::Gravado;
    if (errno == EEXIST)
        return QuemChegou(destino);
    erro = errno;
    return Gravacao::Erro;
}

// A name beside the target for the unnamed file: the temporary's pattern with six random
// characters.
inline std::string NomeTemporario(const std::filesystem::path& destino) {
    static constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string nome = ModeloTemporario(destino);
    unsigned char sorte[6] = {};
    if (::getrandom(sorte, sizeof sorte, 0) != static_cast<ssize_t>(sizeof sorte)) {
        const auto t = static_cast<unsigned long>(::clock()) ^ (static_cast<unsigned long>(::getpid()) << 8);
        for (std::size_t i = 0; i < sizeof sorte; ++i)
            sorte[i] = static_cast<unsigned char>((t >> (i * 5)) + i * 37);
    }
    for (std::size_t i = 0; i < sizeof sorte; ++i)
        nome[nome.size() - sizeof sorte + i] = kLetras[sorte[i] % (sizeof kLetras - 1)];
    return nome;
}

// Gives the unnamed file open at `fd` the name `nome`, only where nothing lies.
inline bool Nomear(int fd, const std::string& nome) {
    const std::string proprio = "/proc/self/fd/" + std::to_string(fd);
    return ::linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// The last look at the target: Gravado when it may be replaced (`existe`: a file lies there, stat
// in `agora`), else what keeps it.
inline Gravacao UltimoOlhar(const std::filesystem::path& destino, const PodeSubstituir& pode,
                            const struct stat& antes, bool existia, struct stat& agora, bool& existe,
                            int& erro) {
    existe = false;
    if (::lstat(destino.c_str(), &agora) != 0) {
        if (errno == ENOENT)
            return Gravacao::Gravado;
        erro = errno;
        return Gravacao::Erro;
    }
    existe = true;
    if (!S_ISREG(agora.st_mode))
        return Gravacao::NaoComum;
    if (!existia) // came while the bytes were written: nobody allowed it to go
        return Gravacao::Alheio;
    if (!MesmaEstampa(antes, agora) && pode && !pode(agora))
        return Gravacao::Alheio;
    return Gravacao::Gravado;
}

// Puts back at the target what the exchange moved out (at `temporario`), looking at what it moves:
// only the writer's own file (`nosso`) leaves the target. What another program put there since
// stays where it came; what came out then stays where it is.
inline void Desfazer(const std::string& temporario, const std::filesystem::path& destino,
                     const struct stat& nosso, int& erro) {
    struct stat st {};
    if (::lstat(destino.c_str(), &st) != 0 || !MesmoInode(st, nosso)) {
        erro = EEXIST;
        return;
    }
    if (Renomear2(temporario.c_str(), destino.c_str(), RENAME_EXCHANGE) != 0) {
        erro = errno;
        return;
    }
    // Came in the instant between the look and the swap: back where it came.
    if (::lstat(temporario.c_str(), &st) == 0 && !MesmoInode(st, nosso)) {
        (void)Renomear2(temporario.c_str(), destino.c_str(), RENAME_EXCHANGE);
        erro = EEXIST;
    }
}

// Swaps the written temporary with the file at the target, judged at the last look (`agora`), in
// one step, then looks at what came out: anything but that file (or one the caller still allows,
// when only its bytes changed) is put back, so that what arrived in between is kept.
inline Gravacao Trocar(const std::string& temporario, const std::filesystem::path& destino,
                       const PodeSubstituir& pode, const struct stat& agora, const struct stat& nosso,
                       const Avisos* avisos, int& erro) {
    if (avisos && avisos->saindo)
        avisos->saindo(temporario, agora);
    if (antesDeTrocar)
        antesDeTrocar(destino);
    if (Renomear2(temporario.c_str(), destino.c_str(), RENAME_EXCHANGE) != 0) {
        if (errno == ENOENT) // gone meanwhile: nothing of anyone's is lost where nothing lies
            return PorOndeNadaHa(temporario, destino, erro);
        if (errno != EINVAL && errno != ENOSYS) {
            erro = errno;
            return Gravacao::Erro;
        }
        // A file system without it: the rename right after the last look, the one window left.
        return RenomearSimples(temporario, destino, erro);
    }
    if (aposTrocar)
        aposTrocar(destino);
    struct stat saiu {};
    Gravacao g = Gravacao::Gravado;
    if (::lstat(temporario.c_str(), &saiu) != 0)
        return Gravacao::Gravado; // already removed by someone else
    if (!S_ISREG(saiu.st_mode))
        g = Gravacao::NaoComum;
    else if (!MesmoInode(saiu, agora) || (!MesmaEstampa(saiu, agora) && pode && !pode(saiu)))
        g = Gravacao::Alheio;
    if (g == Gravacao::Gravado)
        ::unlink(temporario.c_str());
    else
        Desfazer(temporario, destino, nosso, erro);
    return g;
}

// Looks at the target once more and puts the written temporary (named) in place.
inline Gravacao PorNoLugar(const std::string& temporario, const std::filesystem::path& destino,
                           const PodeSubstituir& pode, const struct stat& antes, bool existia,
                           const struct stat& nosso, const Avisos* avisos, int& erro) {
    struct stat agora {};
    bool existe = false;
    if (const Gravacao g = UltimoOlhar(destino, pode, antes, existia, agora, existe, erro);
        g != Gravacao::Gravado)
        return g;
    if (!existe) {
        if (antesDeTrocar)
            antesDeTrocar(destino);
        return PorOndeNadaHa(temporario, destino, erro);
    }
    return Trocar(temporario, destino, pode, agora, nosso, avisos, erro);
}

// The same for the unnamed file open at `fd`: it takes the target's name where nothing lies (never
// over what came), else a name beside it, told first, for the exchange (`temporario`).
inline Gravacao PorNoLugarSemNome(int fd, std::string& temporario, const std::filesystem::path& destino,
                                  const PodeSubstituir& pode, const struct stat& antes, bool existia,
                                  const struct stat& nosso, const Avisos* avisos, int& erro) {
    struct stat agora {};
    bool existe = false;
    if (const Gravacao g = UltimoOlhar(destino, pode, antes, existia, agora, existe, erro);
        g != Gravacao::Gravado)
        return g;
    if (!existe) {
        if (avisos && avisos->temporario)
            avisos->temporario(destino.string(), nosso);
        if (antesDeTrocar)
            antesDeTrocar(destino);
        if (Nomear(fd, destino.string()))
            return Gravacao::Gravado;
        if (errno == EEXIST)
            return QuemChegou(destino);
        erro = errno;
        return Gravacao::Erro;
    }
    for (int tentativa = 0;; ++tentativa) {
        std::string nome = NomeTemporario(destino);
        if (avisos && avisos->temporario)
            avisos->temporario(nome, nosso);
        if (Nomear(fd, nome)) {
            temporario = std::move(nome);
            break;
        }
        if (errno != EEXIST || tentativa == 100) {
            erro = errno;
            return Gravacao::Erro;
        }
    }
    return Trocar(temporario, destino, pode, agora, nosso, avisos, erro);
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

// Writes `bytes` to `destino` through an exclusive temporary beside it: unnamed until it is whole
// where the file system allows, else under a fresh name. A replaced file keeps its mode and, where
// the system lets it, its owner; a new one those of `herdado` when given, else what the user's
// umask leaves. Anything but Gravado leaves the target as it was and no temporary behind.
// `avisos` (else those this thread observes for `destino`) hears of the temporary as it goes.
inline Gravacao GravarArquivoComum(const std::filesystem::path& destino, std::string_view bytes,
                                   const PodeSubstituir& pode = {},
                                   const std::optional<ModoHerdado>& herdado = std::nullopt,
                                   const Avisos* avisos = nullptr) {
    if (!avisos)
        avisos = ObservarGravacao::Para(destino);
    struct stat antes {};
    bool existia = false;
    if (const Gravacao g = detalhe::AlvoSubstituivel(destino, pode, antes, existia); g != Gravacao::Gravado)
        return g;
    if (const auto nome = destino.filename(); nome.empty() || nome == "." || nome == "..") {
        errno = EISDIR; // names a folder, not a file in it
        return Gravacao::Erro;
    }
    // A file with no name until it is whole leaves nothing behind when the program is cut.
    std::string temporario;
    const std::filesystem::path pasta = destino.has_parent_path() ? destino.parent_path() : ".";
    int fd = detalhe::semArquivoSemNome ? -1 : ::open(pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool semNome = fd >= 0;
    if (!semNome) {
        temporario = detalhe::ModeloTemporario(destino);
        // mkostemp opens with O_CREAT|O_EXCL: a name that exists, a link too, is never opened.
        fd = ::mkostemp(temporario.data(), O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            return Gravacao::Erro;
    }
    int erro = 0;
    struct stat nosso {};
    if (::fstat(fd, &nosso) != 0)
        erro = errno;
    if (!semNome && erro == 0 && avisos && avisos->temporario)
        avisos->temporario(temporario, nosso);
    std::string proprios;
    if (erro == 0 && avisos && avisos->conteudo) {
        proprios = avisos->conteudo(nosso);
        bytes = proprios;
    }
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
    // Held open until the end: while it is, no other file can take its inode's number, so a look
    // by device and inode tells the writer's own file from what took its place.
    Gravacao resultado = Gravacao::Erro;
    if (erro == 0)
        resultado = semNome
                        ? detalhe::PorNoLugarSemNome(fd, temporario, destino, pode, antes, existia, nosso,
                                                     avisos, erro)
                        : detalhe::PorNoLugar(temporario, destino, pode, antes, existia, nosso, avisos, erro);
    ::close(fd); // its bytes are on disk already (fsync)
    if (resultado == Gravacao::Gravado)
        detalhe::SincronizarPasta(destino);
    else if (!temporario.empty() && detalhe::AindaNosso(temporario, nosso))
        ::unlink(temporario.c_str());
    errno = erro;
    return resultado;
}

} // namespace arquivo
