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
// `restante`. Lido, `lido` (when given) gets the stamp of the file the bytes came from, from the
// descriptor that read them once they were read: what a caller records as read, never a later look
// at the name.
inline Leitura LerArquivoComum(const std::filesystem::path& caminho, std::uintmax_t maximo,
                               std::uintmax_t restante, std::string& bytes, struct stat* lido = nullptr) {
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
    if (lido && ::fstat(fd, lido) != 0) {
        bytes.clear();
        return Leitura::Erro;
    }
    bytes.resize(lidos);
    return Leitura::Lido;
}

inline Leitura LerArquivoComum(const std::filesystem::path& caminho, std::uintmax_t maximo,
                               std::string& bytes, struct stat* lido = nullptr) {
    return LerArquivoComum(caminho, maximo, maximo, bytes, lido);
}

// Writing: the one way every writer of the program and its tools puts a file in place. The bytes
// go to a temporary created exclusively beside the target (O_CREAT|O_EXCL|O_NOFOLLOW under a fresh
// name: never a fixed name, never through a link), then the temporary takes the target's place.
// The rename replaces only a regular file, and only one the caller allows; a link (to anything), a
// folder, a FIFO or a device at the target stays as it is, and so do its bytes. The writer keeps
// its file open to the end and tells it by device and inode: it puts in place only that file.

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

// The six characters the writer's names end with.
inline constexpr char kLetras[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

// Tests only: called right before the step that puts the file in place (after the writer's last
// look at the target and at its own temporary), the moment another program may put something at
// either; and right after that step, before what it did is looked at (without the exchange, where
// what moved out of the target is found to have come meanwhile: right before it goes back). Null
// in the program.
inline void (*antesDeTrocar)(const std::filesystem::path& destino) = nullptr;
inline void (*aposTrocar)(const std::filesystem::path& destino) = nullptr;
// Tests only: called once the file is in place and the writer's last look is behind it, before it
// returns: another program's file put there now is one the writer cannot see.
inline void (*depoisDeColocar)(const std::filesystem::path& destino) = nullptr;
// Tests only: called when a file moved by a link has both its names, before the first goes.
inline void (*entreNomes)(const std::filesystem::path& para) = nullptr;
// Tests only: called, without the exchange, once the file at the target was moved out and before
// the written file takes the target's name: nothing lies there.
inline void (*foraDoLugar)(const std::filesystem::path& destino) = nullptr;
// Tests only: a file system that makes no unnamed file, or knows neither one-step rename; a
// kernel that lets only a privileged process name a file by its descriptor (before 6.10).
inline bool semArquivoSemNome = false;
inline bool semTrocaUmPasso = false;
inline bool semNomePorDescritor = false;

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

// Whether `caminho` is still the file `nosso` (device and inode).
inline bool AindaNosso(const std::string& caminho, const struct stat& nosso) {
    struct stat st {};
    return ::lstat(caminho.c_str(), &st) == 0 && MesmoInode(st, nosso);
}

// What took the target's name first: another program's regular file, or anything else.
inline Gravacao QuemChegou(const std::filesystem::path& destino) {
    struct stat agora {};
    return ::lstat(destino.c_str(), &agora) == 0 && S_ISREG(agora.st_mode) ? Gravacao::Alheio
                                                                           : Gravacao::NaoComum;
}

enum class Movimento {
    Feito,
    Ocupado, // something lies at the new name: it stays
    Outro,   // the old name no longer holds the file to move: what holds it stays there
    Erro     // errno says why
};

// Moves the file at `de` to `para` only where nothing lies at `para`; with `so`, only that very
// file (device and inode), looked at before and after. Without the one-step form the file gets its
// second name by a link, and loses the first only while that still holds it.
inline Movimento Mover(const char* de, const char* para, const struct stat* so) {
    if (so && !AindaNosso(de, *so))
        return Movimento::Outro;
    if (Renomear2(de, para, RENAME_NOREPLACE) == 0) {
        if (!so || AindaNosso(para, *so))
            return Movimento::Feito;
        // Another file took the old name in the instant before the move: back where it came.
        (void)Renomear2(para, de, RENAME_NOREPLACE);
        return Movimento::Outro;
    }
    if (errno == EEXIST)
        return Movimento::Ocupado;
    if (errno != EINVAL && errno != ENOSYS)
        return Movimento::Erro;
    if (::link(de, para) != 0)
        return errno == EEXIST ? Movimento::Ocupado : Movimento::Erro;
    if (so && !AindaNosso(para, *so)) {
        // The new name is a second one of what lies at the old: only that name goes.
        struct stat a {};
        struct stat b {};
        if (::lstat(para, &a) == 0 && ::lstat(de, &b) == 0 && MesmoInode(a, b))
            (void)::unlink(para);
        return Movimento::Outro;
    }
    if (entreNomes)
        entreNomes(para);
    if (!so || AindaNosso(de, *so))
        (void)::unlink(de);
    return Movimento::Feito;
}

} // namespace detalhe

// Moves `de` to `para` only where nothing lies at `para`: never over a file, never through a link,
// never by a copy. A file system without the one-step form gets a second name made only where none
// lies, then the first let go. False with errno (EEXIST: the name is taken).
inline bool RenomearSemSubstituir(const char* de, const char* para) {
    switch (detalhe::Mover(de, para, nullptr)) {
    case detalhe::Movimento::Feito:
        return true;
    case detalhe::Movimento::Ocupado:
        errno = EEXIST;
        return false;
    case detalhe::Movimento::Outro:
    case detalhe::Movimento::Erro:
        break;
    }
    return false;
}

// A fresh name beside `destino`, as the writer gives its files: the temporary's pattern with six
// random characters.
inline std::string NomeTemporario(const std::filesystem::path& destino) {
    std::string nome = detalhe::ModeloTemporario(destino);
    unsigned char sorte[6] = {};
    if (::getrandom(sorte, sizeof sorte, 0) != static_cast<ssize_t>(sizeof sorte)) {
        const auto t = static_cast<unsigned long>(::clock()) ^ (static_cast<unsigned long>(::getpid()) << 8);
        for (std::size_t i = 0; i < sizeof sorte; ++i)
            sorte[i] = static_cast<unsigned char>((t >> (i * 5)) + i * 37);
    }
    for (std::size_t i = 0; i < sizeof sorte; ++i)
        nome[nome.size() - sizeof sorte + i] = detalhe::kLetras[sorte[i] % (sizeof detalhe::kLetras - 1)];
    return nome;
}

// Whether `nome` (a file name) is one the writer gives its files beside `destino`: the target's
// name (cut as the temporary's pattern cuts it), a dot and six of the writer's letters.
inline bool NomeDoEscritor(std::string_view nome, const std::filesystem::path& destino) {
    const std::string modelo = std::filesystem::path(detalhe::ModeloTemporario(destino)).filename().string();
    constexpr std::size_t kSeis = 6;
    if (nome.size() != modelo.size() ||
        nome.substr(0, nome.size() - kSeis) != std::string_view(modelo).substr(0, modelo.size() - kSeis))
        return false;
    return std::all_of(nome.end() - kSeis, nome.end(), [](char c) {
        return c != '\0' && std::string_view(detalhe::kLetras).find(c) != std::string_view::npos;
    });
}

// What the writer tells its caller as it goes, so that a write cut anywhere leaves nothing the
// caller has not heard of. Each is optional. Where the caller answers false (or no name), it could
// not record what it was told (errno says why): the writer stops there, puts nothing in place and
// takes its own file back, as after any other failure.
struct Avisos {
    // The name the file takes, with its device and inode (`st`): a temporary's beside the target, or
    // the target's own where nothing lies there. Told before the file takes it where the system
    // makes the file unnamed, else right after the temporary was made.
    std::function<bool(const std::string& nome, const struct stat& st)> temporario;
    // The file at the target (`st`, as last looked at) is about to be moved out, or given a second
    // name, under `nome`.
    std::function<bool(const std::string& nome, const struct stat& st)> saindo;
    // Before a named temporary is made: the name it takes beside the target (NomeTemporario), which
    // the caller records first, so that a write cut before the file holds its bytes leaves an empty
    // file at a name it knows. Asked again when that name is taken; empty: the writer chooses.
    std::function<std::optional<std::string>()> nomear;
    // The bytes, asked once the temporary's inode is known (a file that names its own inode).
    std::function<std::string(const struct stat& st)> conteudo;
    // A file that is not the writer's lies under `nome`, one of the names it gave its own beside
    // the target: it came while the writer worked and could not go back where it came, or it is
    // the target's earlier file kept there. Told once the write ended; the file stays there.
    std::function<void(const std::string& nome)> mantido;
};

// While it lives, the writes of `destino` this thread makes (through whatever function) tell
// `avisos`.
class ObservarGravacao {
public:
    ObservarGravacao(std::filesystem::path destino, Avisos avisos)
        : destino_(std::move(destino).lexically_normal()), avisos_(std::move(avisos)), anterior_(DaThread()) {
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

// The writer's file: open at `fd` until the write ends, its device and inode, and its name beside
// the target once it has one (none while it is unnamed).
struct Proprio {
    int fd = -1;
    struct stat st {};
    std::string temporario;
};

enum class Nomeacao {
    Feita,
    Ocupado,    // something lies at the name: it stays
    Impossivel, // an unnamed file this process cannot name (no /proc, no right to name by descriptor)
    Erro
};

// Gives the writer's file the name `nome`, only where nothing lies. The unnamed file by its
// descriptor where the system lets the writer, else through /proc; a named one by its name, while
// that still holds it (`outro`: another program's file holds it, and stays there).
inline Nomeacao Nomear(const Proprio& f, const std::string& nome, bool& outro, int& erro) {
    outro = false;
    if (!f.temporario.empty()) {
        switch (Mover(f.temporario.c_str(), nome.c_str(), &f.st)) {
        case Movimento::Feito:
            return Nomeacao::Feita;
        case Movimento::Ocupado:
            return Nomeacao::Ocupado;
        case Movimento::Outro:
            outro = true;
            return Nomeacao::Ocupado;
        case Movimento::Erro:
            break;
        }
        erro = errno;
        return Nomeacao::Erro;
    }
    if (!semNomePorDescritor && ::linkat(f.fd, "", AT_FDCWD, nome.c_str(), AT_EMPTY_PATH) == 0)
        return Nomeacao::Feita;
    if (!semNomePorDescritor && errno == EEXIST)
        return Nomeacao::Ocupado;
    const std::string proprio = "/proc/self/fd/" + std::to_string(f.fd);
    if (::linkat(AT_FDCWD, proprio.c_str(), AT_FDCWD, nome.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return Nomeacao::Feita;
    if (errno == EEXIST)
        return Nomeacao::Ocupado;
    erro = errno;
    // No /proc here (a chroot, a sandbox), or none for this process's descriptors.
    if (erro == ENOENT && ::faccessat(AT_FDCWD, proprio.c_str(), F_OK, AT_SYMLINK_NOFOLLOW) != 0)
        return Nomeacao::Impossivel;
    return Nomeacao::Erro;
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

// What lies at `nome` (`st`) as the file the target held when the writer last looked (`agora`), or
// one the caller still allows (only its bytes changed): Gravado; else what keeps it.
inline Gravacao ComoJulgado(const struct stat& st, const struct stat& agora, const PodeSubstituir& pode) {
    if (!S_ISREG(st.st_mode))
        return Gravacao::NaoComum;
    if (!MesmoInode(st, agora) || (!MesmaEstampa(st, agora) && pode && !pode(st)))
        return Gravacao::Alheio;
    return Gravacao::Gravado;
}

// Puts back at the target what the exchange moved out (at `temporario`), looking at what it moves:
// only the writer's own file (`nosso`) leaves the target. What another program put there since
// stays where it came; what came out then stays where it is (and is told).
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

// Swaps the named file with the file at the target, judged at the last look (`agora`), in one
// step, then looks at both: the target must hold the writer's file, and what came out must be the
// file judged (or one the caller still allows, when only its bytes changed). Otherwise the swap is
// undone where what it moved can go back; what cannot stays under the writer's name, told.
inline Gravacao Trocar(const Proprio& f, const std::filesystem::path& destino, const PodeSubstituir& pode,
                       const struct stat& agora, int& erro) {
    if (Renomear2(f.temporario.c_str(), destino.c_str(), RENAME_EXCHANGE) != 0) {
        erro = errno;
        return Gravacao::Erro;
    }
    if (aposTrocar)
        aposTrocar(destino);
    struct stat saiu {};
    const bool algo = ::lstat(f.temporario.c_str(), &saiu) == 0;
    if (!AindaNosso(destino.string(), f.st)) {
        // Not the writer's at the target: another file took the temporary's name before the swap,
        // or came at the target since. The file judged goes back; the other stays at the writer's
        // name, told.
        if (algo && S_ISREG(saiu.st_mode) && MesmaEstampa(saiu, agora))
            (void)Renomear2(f.temporario.c_str(), destino.c_str(), RENAME_EXCHANGE);
        return Gravacao::Alheio;
    }
    const Gravacao g = algo ? ComoJulgado(saiu, agora, pode) : Gravacao::Gravado;
    if (g == Gravacao::Gravado) {
        if (algo && AindaNosso(f.temporario, saiu))
            ::unlink(f.temporario.c_str());
    } else {
        Desfazer(f.temporario, destino, f.st, erro);
    }
    return g;
}

// Moves what lies at `de` (whatever it is) to `para`, only where nothing lies there: in one step
// where the file system knows it, else by a plain rename right after a look found nothing there
// (the name is one the writer gave, fresh). Never a link then an unlink: that unlink would take
// whatever came at `de` in between.
inline Movimento TirarDoLugar(const char* de, const char* para) {
    if (Renomear2(de, para, RENAME_NOREPLACE) == 0)
        return Movimento::Feito;
    if (errno == EEXIST)
        return Movimento::Ocupado;
    if (errno == ENOENT)
        return Movimento::Outro;
    if (errno != EINVAL && errno != ENOSYS)
        return Movimento::Erro;
    struct stat st {};
    if (::lstat(para, &st) == 0)
        return Movimento::Ocupado;
    if (::rename(de, para) == 0)
        return Movimento::Feito;
    return errno == ENOENT ? Movimento::Outro : Movimento::Erro;
}

// Puts back at the target what was moved out of it (`st`, now at `fora`), never over what came
// there since; what cannot go back stays at the writer's name (told once the write ends).
inline void Devolver(const std::string& fora, const std::filesystem::path& destino, const struct stat& st) {
    if (!S_ISDIR(st.st_mode)) {
        (void)Mover(fora.c_str(), destino.c_str(), &st);
        return;
    }
    // A folder takes no second name: back in one step, or by a rename over nothing a look found.
    if (Renomear2(fora.c_str(), destino.c_str(), RENAME_NOREPLACE) == 0 ||
        (errno != EINVAL && errno != ENOSYS))
        return;
    struct stat agora {};
    if (::lstat(destino.c_str(), &agora) != 0 && errno == ENOENT && AindaNosso(fora, st))
        (void)::rename(fora.c_str(), destino.c_str());
}

// The written file given the target's name where nothing lies, never over what came: Gravado, or
// what lies there now; nothing when this process cannot name it there (the unnamed file).
inline std::optional<Gravacao> OndeNadaHa(const Proprio& f, const std::filesystem::path& destino, int& erro) {
    bool outro = false;
    switch (Nomear(f, destino.string(), outro, erro)) {
    case Nomeacao::Feita:
        return Gravacao::Gravado;
    case Nomeacao::Ocupado:
        return outro ? Gravacao::Alheio : QuemChegou(destino);
    case Nomeacao::Impossivel:
        return std::nullopt;
    case Nomeacao::Erro:
        break;
    }
    return Gravacao::Erro;
}

// A file system without the exchange: the file at the target is moved out under a name of the
// writer's the caller heard of first (`fora`), which takes whatever lies there at that instant; the
// written file then takes the target's name only where nothing lies, never over what came. Every
// step that touches the target makes a name or takes away only what it moves, so what another
// program puts there at any moment is never replaced. What moved out is looked at before the
// written file goes in: the file judged (or one the caller still allows) goes once the written file
// is in place; anything else goes back where it came. What came at the target in between stays
// there, and the file judged under the writer's name, told. Between the two steps nothing lies at
// the target: a write cut there leaves the file judged under the name the caller recorded.
inline Gravacao Capturar(const Proprio& f, const std::string& fora, const std::filesystem::path& destino,
                         const PodeSubstituir& pode, const struct stat& agora, int& erro) {
    struct stat tomado {};
    if (::lstat(fora.c_str(), &tomado) != 0) // taken from there at once by another program
        return OndeNadaHa(f, destino, erro).value_or(Gravacao::Erro);
    if (const Gravacao g = ComoJulgado(tomado, agora, pode); g != Gravacao::Gravado) {
        // Came meanwhile: back where it came, unless something came there since.
        if (aposTrocar)
            aposTrocar(destino);
        Devolver(fora, destino, tomado);
        return g;
    }
    if (foraDoLugar)
        foraDoLugar(destino);
    // The written file takes the target's name as a second one, only where nothing lies; the
    // temporary's name goes once the write ends. Only while the temporary's name holds it.
    const auto recusar = [&](Gravacao g) {
        Devolver(fora, destino, tomado);
        return g;
    };
    if (!AindaNosso(f.temporario, f.st)) // another program's file there: it stays, told
        return recusar(Gravacao::Alheio);
    if (::link(f.temporario.c_str(), destino.c_str()) != 0) {
        if (errno == EEXIST) // came meanwhile: it stays, and the file judged keeps the writer's name, told
            return QuemChegou(destino);
        erro = errno;
        return recusar(Gravacao::Erro);
    }
    if (!AindaNosso(destino.string(), f.st)) {
        // The temporary's name held another's file at that instant: only the name just made goes.
        struct stat a {};
        struct stat b {};
        if (::lstat(destino.c_str(), &a) == 0 && ::lstat(f.temporario.c_str(), &b) == 0 && MesmoInode(a, b))
            (void)::unlink(destino.c_str());
        return recusar(Gravacao::Alheio);
    }
    if (aposTrocar)
        aposTrocar(destino);
    // Replaced at once by another program's: that one stays, and so does the file judged.
    if (!AindaNosso(destino.string(), f.st))
        return Gravacao::Alheio;
    if (AindaNosso(fora, tomado))
        (void)::unlink(fora.c_str());
    return Gravacao::Gravado;
}

// Looks at the target once more and puts the written file in place. Where nothing lies there the
// file is given the target's name, never over what came; else it is given a name beside it (the
// unnamed file; a named one has it) and swapped with the file there, or, without the exchange,
// given the target's name once the file there was moved out under another (`aparte`). Nothing
// when the unnamed file cannot be named here (the caller writes a named one).
inline std::optional<Gravacao> PorNoLugar(Proprio& f, const std::filesystem::path& destino,
                                          const PodeSubstituir& pode, const struct stat& antes, bool existia,
                                          const Avisos* avisos, std::string& aparte, int& erro) {
    struct stat agora {};
    bool existe = false;
    if (const Gravacao g = UltimoOlhar(destino, pode, antes, existia, agora, existe, erro);
        g != Gravacao::Gravado)
        return g;
    // False: the caller could not record it (Avisos), and nothing is placed.
    const auto anotado = [&erro](const std::function<bool(const std::string&, const struct stat&)>& aviso,
                                 const std::string& nome, const struct stat& st) {
        errno = 0;
        if (!aviso || aviso(nome, st))
            return true;
        erro = errno != 0 ? errno : ECANCELED;
        return false;
    };
    const auto temporario = [&](const std::string& nome, const struct stat& st) {
        return !avisos || anotado(avisos->temporario, nome, st);
    };
    const auto saindo = [&](const std::string& nome, const struct stat& st) {
        return !avisos || anotado(avisos->saindo, nome, st);
    };
    if (!existe) {
        if (f.temporario.empty() && !temporario(destino.string(), f.st))
            return Gravacao::Erro;
        if (antesDeTrocar)
            antesDeTrocar(destino);
        return OndeNadaHa(f, destino, erro);
    }
    for (int tentativa = 0; f.temporario.empty(); ++tentativa) {
        std::string nome = arquivo::NomeTemporario(destino);
        if (!temporario(nome, f.st))
            return Gravacao::Erro;
        bool outro = false;
        const Nomeacao n = Nomear(f, nome, outro, erro);
        if (n == Nomeacao::Feita)
            f.temporario = std::move(nome);
        else if (n == Nomeacao::Impossivel)
            return std::nullopt;
        else if (n == Nomeacao::Erro || tentativa == 100)
            return Gravacao::Erro;
    }
    if (!saindo(f.temporario, agora))
        return Gravacao::Erro;
    // The temporary's name must still hold the writer's file: another program's renamed over it
    // stays there.
    if (!AindaNosso(f.temporario, f.st))
        return Gravacao::Alheio;
    if (antesDeTrocar)
        antesDeTrocar(destino);
    const Gravacao g = Trocar(f, destino, pode, agora, erro);
    if (g != Gravacao::Erro || (erro != EINVAL && erro != ENOSYS && erro != ENOENT))
        return g;
    if (erro == ENOENT) // gone meanwhile: nothing of anyone's is lost where nothing lies
        return OndeNadaHa(f, destino, erro);
    // A file system without the exchange: what lies at the target goes out under a name of the
    // writer's, heard of first, and the written file goes in where nothing lies.
    for (int tentativa = 0; aparte.empty(); ++tentativa) {
        std::string nome = arquivo::NomeTemporario(destino);
        if (!saindo(nome, agora))
            return Gravacao::Erro;
        if (!AindaNosso(f.temporario, f.st))
            return Gravacao::Alheio;
        switch (TirarDoLugar(destino.c_str(), nome.c_str())) {
        case Movimento::Feito:
            aparte = std::move(nome);
            break;
        case Movimento::Outro: // gone meanwhile
            return OndeNadaHa(f, destino, erro);
        case Movimento::Ocupado:
            if (tentativa < 100)
                break;
            [[fallthrough]];
        case Movimento::Erro:
            erro = errno != 0 ? errno : EIO;
            return Gravacao::Erro;
        }
    }
    return Capturar(f, aparte, destino, pode, agora, erro);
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

// After a write, each name the writer gave its files beside the target: its own file, or a second
// name of what the target holds, goes; anything else stays there, told.
inline void Arrumar(const std::string& nome, const Proprio& f, const std::filesystem::path& destino,
                    const Avisos* avisos) {
    struct stat st {};
    if (nome.empty() || ::lstat(nome.c_str(), &st) != 0)
        return;
    struct stat alvo {};
    if (MesmoInode(st, f.st) || (::lstat(destino.c_str(), &alvo) == 0 && MesmoInode(st, alvo)))
        (void)::unlink(nome.c_str());
    else if (avisos && avisos->mantido)
        avisos->mantido(nome);
}

} // namespace detalhe

// A new file's mode and owner taken over from the file it follows (a renamed document's old file).
struct ModoHerdado {
    mode_t modo = 0;
    uid_t dono = 0;
    gid_t grupo = 0;
    // Also over a file that lies at the target: a copy takes its source's mode, whatever it replaces.
    bool prevalece = false;
};

// The mode and owner of the regular file at `caminho`; nothing when no regular file lies there.
inline std::optional<ModoHerdado> ModoDe(const std::filesystem::path& caminho) {
    struct stat st {};
    if (::lstat(caminho.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return ModoHerdado{static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
}

// Writes `bytes` to `destino` through an exclusive temporary beside it: unnamed until it is whole
// where the file system allows and the process can name it (by descriptor, or through /proc), else
// under a fresh name. A replaced file keeps its mode and, where the system lets it, its owner
// (unless `herdado` prevails); a new one those of `herdado` when given, else what the user's umask
// leaves. Anything but Gravado leaves the target as it was and no file of the writer's behind; what
// another program put under a name of the writer's meanwhile stays there, told (`mantido`).
// `avisos` (else those this thread observes for `destino`) hears of the writer's names as it goes.
// Gravado, `colocado` (when given) gets the stamp of the file put in place, from the writer's own
// descriptor once its bytes were on disk (device, inode, size, times): what a caller records as
// written, never a later look at the name, which may by then hold another program's file.
inline Gravacao GravarArquivoComum(const std::filesystem::path& destino, std::string_view bytes,
                                   const PodeSubstituir& pode = {},
                                   const std::optional<ModoHerdado>& herdado = std::nullopt,
                                   const Avisos* avisos = nullptr, struct stat* colocado = nullptr) {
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
    ModoHerdado modo{static_cast<mode_t>(0666 & ~UmaskAtual()), ::geteuid(), ::getegid()};
    if (herdado && (herdado->prevalece || !existia))
        modo = *herdado;
    else if (existia)
        modo = {static_cast<mode_t>(antes.st_mode & 07777), antes.st_uid, antes.st_gid};
    const std::filesystem::path pasta = destino.has_parent_path() ? destino.parent_path() : ".";
    // A file with no name until it is whole leaves nothing behind when the program is cut; where
    // the system makes none, or this process cannot name one, a named temporary.
    for (const bool semNome : {true, false}) {
        if (semNome && detalhe::semArquivoSemNome)
            continue;
        detalhe::Proprio f;
        f.fd = semNome ? ::open(pasta.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600) : -1;
        // No folder, no right, no room: no temporary of any kind can be made there.
        if (semNome && f.fd < 0 &&
            (errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EROFS || errno == ENOSPC ||
             errno == EDQUOT))
            return Gravacao::Erro;
        if (semNome && f.fd < 0)
            continue;
        // O_CREAT|O_EXCL: a name that exists, a link too, is never opened.
        for (int i = 0; !semNome && f.fd < 0 && avisos && avisos->nomear && i < 100; ++i) {
            errno = 0;
            std::optional<std::string> nome = avisos->nomear();
            if (!nome) { // the caller could not record it: no file is made
                errno = errno != 0 ? errno : ECANCELED;
                return Gravacao::Erro;
            }
            if (nome->empty())
                break;
            f.fd = ::open(nome->c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (f.fd >= 0)
                f.temporario = std::move(*nome);
            else if (errno != EEXIST)
                return Gravacao::Erro;
        }
        if (!semNome && f.fd < 0) {
            f.temporario = detalhe::ModeloTemporario(destino);
            f.fd = ::mkostemp(f.temporario.data(), O_CLOEXEC | O_NOFOLLOW);
            if (f.fd < 0)
                return Gravacao::Erro;
        }
        int erro = 0;
        if (::fstat(f.fd, &f.st) != 0)
            erro = errno;
        if (!semNome && erro == 0 && avisos && avisos->temporario) {
            errno = 0;
            if (!avisos->temporario(f.temporario, f.st))
                erro = errno != 0 ? errno : ECANCELED;
        }
        std::string proprios;
        std::string_view escrever = bytes;
        if (erro == 0 && avisos && avisos->conteudo) {
            proprios = avisos->conteudo(f.st);
            escrever = proprios;
        }
        for (std::size_t escritos = 0; erro == 0 && escritos < escrever.size();) {
            const ssize_t n = ::write(f.fd, escrever.data() + escritos, escrever.size() - escritos);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                erro = n < 0 ? errno : EIO;
            else
                escritos += static_cast<std::size_t>(n);
        }
        // The file stays its owner's where the system lets the writer give it back (a privileged
        // writer, or the owner's own group); else it is the writer's.
        if (modo.dono != ::geteuid() || modo.grupo != ::getegid())
            (void)!::fchown(f.fd, modo.dono, modo.grupo);
        // Its stamp once whole: what lies at the target afterwards may be another program's.
        struct stat escrito {};
        if (erro == 0 &&
            (::fchmod(f.fd, modo.modo) != 0 || ::fsync(f.fd) != 0 || ::fstat(f.fd, &escrito) != 0))
            erro = errno;
        // Held open until the end: while it is, no other file can take its inode's number, so a
        // look by device and inode tells the writer's own file from what took its place.
        std::string aparte;
        std::optional<Gravacao> resultado = Gravacao::Erro;
        if (erro == 0)
            resultado = detalhe::PorNoLugar(f, destino, pode, antes, existia, avisos, aparte, erro);
        detalhe::Arrumar(f.temporario, f, destino, avisos);
        detalhe::Arrumar(aparte, f, destino, avisos);
        ::close(f.fd); // its bytes are on disk already (fsync)
        if (!resultado)
            continue;
        if (*resultado == Gravacao::Gravado) {
            detalhe::SincronizarPasta(destino);
            if (colocado)
                *colocado = escrito;
            if (detalhe::depoisDeColocar)
                detalhe::depoisDeColocar(destino);
        }
        errno = erro;
        return *resultado;
    }
    errno = ENOENT;
    return Gravacao::Erro;
}

} // namespace arquivo
