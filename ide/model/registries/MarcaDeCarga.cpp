#include "MarcaDeCarga.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ArquivoXml.h"
#include "CriarPasta.h"
#include "PacotesCarregados.h"

namespace {

// The marks' files: "carga." and a random name. A file being made is named apart ("carga-nova."),
// so that no start takes it for an ended run's before it is locked.
constexpr char kPrefixo[] = "carga.";
constexpr char kPrefixoNovo[] = "carga-nova.";
// The room taken for the marks when the file is made, one block of a disk, where the few paths that
// stand at once fit: a mark is written over bytes the file already has, never into room it may not
// get (a full disk). The file grows past it only for more marks than that holds (where the disk has
// no room then, the first marks stand whole); it is read up to kMaximo.
constexpr off_t kReserva = 4 * 1024;
constexpr off_t kMaximo = 1024 * 1024;

std::mutex mutexMarcas;

// This run's own mark file, made at the run's first package and locked by the process that made it
// to the end of its life (a lock of the process: a process it forks, or a package's helper that
// outlives it holding its descriptor, does not hold it); the room reserved in it; the marks standing,
// each as many times as it stands; why no mark can be left, when that is so.
QString caminhoProprio;
int arquivoProprio = -1;
pid_t donoDoArquivo = -1;
struct stat estadoProprio {};
off_t reservado = 0;
std::map<QString, int> ativas;
QString semMarcas;
std::function<void()> antesDaTrava;

// The run asked by another process to end (a logout, Ctrl+C, a plain kill) while a mark stands ends
// through no package's doing: its marks go, then the signal takes its course as it would have. One
// this process sends itself (a package's raise or kill of its own process) leaves them.
struct sigaction anteriores[NSIG];
constexpr int kPedidosDeFim[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

bool DoProprioProcesso(const siginfo_t* info) {
    return info != nullptr &&
           (info->si_code == SI_USER || info->si_code == SI_TKILL || info->si_code == SI_QUEUE) &&
           info->si_pid == ::getpid();
}

void AoPedirFim(int sinal, siginfo_t* info, void*) {
    // The marks end at the first NUL: one byte empties them.
    if (!DoProprioProcesso(info) && arquivoProprio >= 0 && donoDoArquivo == ::getpid()) {
        const char nada = '\0';
        (void)!::pwrite(arquivoProprio, &nada, 1, 0);
    }
    ::sigaction(sinal, &anteriores[sinal], nullptr);
    ::raise(sinal);
}

void TratarPedidosDeFim() {
    struct sigaction acao {};
    acao.sa_sigaction = AoPedirFim;
    acao.sa_flags = SA_SIGINFO;
    ::sigemptyset(&acao.sa_mask);
    for (const int sinal : kPedidosDeFim) {
        struct sigaction atual {};
        // Where the program ignores it, or handles it itself, it is left as it is.
        if (::sigaction(sinal, nullptr, &atual) != 0 || atual.sa_handler != SIG_DFL ||
            (atual.sa_flags & SA_SIGINFO) != 0)
            continue;
        anteriores[sinal] = atual;
        ::sigaction(sinal, &acao, nullptr);
    }
}

bool MesmoArquivo(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// This run's file let go: removed while it is still the file this run made, its lock with it.
void Largar() {
    if (arquivoProprio < 0)
        return;
    // A process forked from the run shares its descriptor, not its lock: the file is the run's.
    if (donoDoArquivo == ::getpid()) {
        struct stat agora {};
        const QByteArray nome = QFile::encodeName(caminhoProprio);
        if (::lstat(nome.constData(), &agora) == 0 && MesmoArquivo(agora, estadoProprio))
            ::unlink(nome.constData());
    }
    ::close(arquivoProprio);
    arquivoProprio = -1;
    reservado = 0;
}

QByteArray NomeAleatorio() {
    std::uint64_t bytes = 0;
    if (::getrandom(&bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        bytes = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15ULL ^
                static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return QByteArray::number(static_cast<qulonglong>(bytes), 16).rightJustified(16, '0');
}

// This run's file: made under a name no start sweeps, its room taken and its lock held, then given a
// mark's name where nothing lies (never through a link). Empty when made, else why not. Called under
// mutexMarcas.
QString Fazer() {
    const QString pasta = PastaVereditos();
    if (const int erro = arquivo::CriarPasta(QFile::encodeName(pasta).toStdString()); erro != 0)
        return MotivoDoSistema(erro);
    const QByteArray prefixo = QFile::encodeName(pasta + u'/');
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        QByteArray novo = prefixo + kPrefixoNovo + "XXXXXX";
        const int f = ::mkostemp(novo.data(), O_CLOEXEC);
        if (f < 0)
            return MotivoDoSistema(errno);
        // Removed only while the name is still this file's.
        const auto Desfazer = [&novo, f] {
            struct stat meu {
            }, la{};
            if (::fstat(f, &meu) == 0 && ::lstat(novo.constData(), &la) == 0 && MesmoArquivo(meu, la))
                ::unlink(novo.constData());
            ::close(f);
        };
        if (const int erro = ::posix_fallocate(f, 0, kReserva); erro != 0) {
            Desfazer();
            return MotivoDoSistema(erro);
        }
        if (antesDaTrava)
            std::exchange(antesDaTrava, {})();
        struct flock trava {};
        trava.l_type = F_WRLCK;
        trava.l_whence = SEEK_SET;
        struct stat feito {};
        if (::fcntl(f, F_SETLK, &trava) != 0 || ::fstat(f, &feito) != 0) {
            // A start sweeping the folder holds it now: another name.
            const int erro = errno;
            Desfazer();
            if (erro == EAGAIN || erro == EACCES)
                continue;
            return MotivoDoSistema(erro);
        }
        const QByteArray nome = prefixo + kPrefixo + NomeAleatorio();
        int r = ::renameat2(AT_FDCWD, novo.constData(), AT_FDCWD, nome.constData(), RENAME_NOREPLACE);
        // Without the flag (some network and FUSE file systems) a plain rename: the name is 64 random
        // bits that nothing else makes.
        if (r != 0 && (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP))
            r = ::rename(novo.constData(), nome.constData());
        if (r != 0) {
            const int erro = errno;
            Desfazer();
            // Swept before its lock, or the name taken: made again.
            if (erro == ENOENT || erro == EEXIST)
                continue;
            return MotivoDoSistema(erro);
        }
        arquivoProprio = f;
        donoDoArquivo = ::getpid();
        estadoProprio = feito;
        reservado = kReserva;
        caminhoProprio = QFile::decodeName(nome);
        static const bool tratados = (TratarPedidosDeFim(), true);
        (void)tratados;
        return {};
    }
    return MotivoDoSistema(EAGAIN);
}

// This run's file as it is to be used now: made when there is none (or it is the file of the process
// this one was forked from). Empty when it can hold marks, else why not. Called under mutexMarcas.
QString Pronto() {
    if (arquivoProprio >= 0 && donoDoArquivo != ::getpid())
        Largar();
    if (arquivoProprio < 0 && semMarcas.isEmpty())
        semMarcas = Fazer();
    return semMarcas;
}

// An entry of the file: the path and the stamp, percent-encoded, apart by a space.
QString Entrada(const QString& chave, const QString& carimbo) {
    return QString::fromLatin1(QFile::encodeName(chave).toPercentEncoding("/")) + u' ' +
           QString::fromLatin1(carimbo.toUtf8().toPercentEncoding());
}

std::pair<QString, QString> DaEntrada(const QByteArray& linha) {
    const qsizetype espaco = linha.indexOf(' ');
    if (espaco <= 0)
        return {};
    return {QFile::decodeName(QByteArray::fromPercentEncoding(linha.left(espaco))),
            QString::fromUtf8(QByteArray::fromPercentEncoding(linha.mid(espaco + 1)))};
}

// What stands now, written over this run's file, up to a NUL, in one write over bytes the file has.
// Called under mutexMarcas.
void Escrever() {
    if (!Pronto().isEmpty())
        return;
    QByteArray bytes;
    for (const auto& [entrada, vezes] : ativas)
        bytes += entrada.toLatin1() + '\n';
    bytes += '\0';
    if (bytes.size() > reservado) {
        const off_t mais =
            std::min<off_t>(kMaximo, (static_cast<off_t>(bytes.size()) / kReserva + 1) * kReserva);
        if (::posix_fallocate(arquivoProprio, 0, mais) == 0)
            reservado = mais;
    }
    // Past all room: the first marks whole.
    if (bytes.size() > reservado) {
        bytes.truncate(bytes.lastIndexOf('\n', static_cast<qsizetype>(reservado) - 2) + 1);
        bytes += '\0';
    }
    // Its own descriptor: a crash right after leaves this file, as it was or as it is now.
    if (::pwrite(arquivoProprio, bytes.constData(), static_cast<std::size_t>(bytes.size()), 0) !=
        bytes.size())
        semMarcas = MotivoDoSistema(errno != 0 ? errno : EIO);
}

// The marks ended runs left: each file of the folder named as marks are, that no live run holds,
// read and removed (only the very file read); files being made that no run holds any more go
// unread. Called under mutexMarcas.
std::set<std::pair<QString, QString>> LerMortes() {
    std::set<std::pair<QString, QString>> mortes;
    const QDir pasta(PastaVereditos());
    for (const QFileInfo& e :
         pasta.entryInfoList({QLatin1String(kPrefixo) + u'*', QLatin1String(kPrefixoNovo) + u'*'},
                             QDir::Files | QDir::System)) {
        const QByteArray nome = QFile::encodeName(e.filePath());
        const bool marcas = e.fileName().startsWith(QLatin1String(kPrefixo));
        struct stat antes {
        }, aberto{}, agora{};
        // This run's own file is not opened: closing any descriptor of it would let its lock go.
        if (::lstat(nome.constData(), &antes) != 0 ||
            (arquivoProprio >= 0 && donoDoArquivo == ::getpid() && MesmoArquivo(antes, estadoProprio)))
            continue;
        const int f = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (f < 0)
            continue;
        if (::fstat(f, &aberto) != 0 || !S_ISREG(aberto.st_mode) || aberto.st_size > kMaximo) {
            ::close(f);
            continue;
        }
        if (arquivoProprio >= 0 && donoDoArquivo == ::getpid() && MesmoArquivo(aberto, estadoProprio))
            continue; // put at that name meanwhile: kept open, and the lock with it
        // A run that lives holds its lock.
        struct flock trava {};
        trava.l_type = F_RDLCK;
        trava.l_whence = SEEK_SET;
        if (::fcntl(f, F_SETLK, &trava) != 0) {
            ::close(f);
            continue;
        }
        // Up to the first NUL: the room past the marks is not read.
        QByteArray bytes;
        for (char bloco[512]; marcas && bytes.size() < aberto.st_size;) {
            const ssize_t lidos = ::pread(f, bloco, sizeof bloco, static_cast<off_t>(bytes.size()));
            if (lidos <= 0)
                break;
            bytes.append(bloco, lidos);
            if (const qsizetype nulo = bytes.indexOf('\0'); nulo >= 0) {
                bytes.truncate(nulo);
                break;
            }
        }
        // Removed while it is still the file read, and while its lock is held: another start that
        // reads it at the same time finds it gone, or holds a file with no name any more.
        const bool mesmo =
            ::lstat(nome.constData(), &agora) == 0 && MesmoArquivo(agora, aberto) && aberto.st_nlink > 0;
        if (mesmo && ::unlink(nome.constData()) == 0)
            for (const QByteArray& linha : bytes.split('\n'))
                if (const auto entrada = DaEntrada(linha); !entrada.first.isEmpty())
                    mortes.insert(entrada);
        ::close(f);
    }
    return mortes;
}

std::optional<std::set<std::pair<QString, QString>>>& Mortes() {
    static std::optional<std::set<std::pair<QString, QString>>> mortes;
    return mortes;
}

} // namespace

MarcaDeCarga::MarcaDeCarga(QString chave, QString carimbo) : entrada_(Entrada(chave, carimbo)) {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    if (ativas[entrada_]++ == 0)
        Escrever();
}

MarcaDeCarga::~MarcaDeCarga() {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    if (--ativas[entrada_] == 0) {
        ativas.erase(entrada_);
        Escrever();
    }
}

QString MarcaDeCarga::Preparar() {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    return Pronto();
}

const std::set<std::pair<QString, QString>>& MarcaDeCarga::MortesAnteriores() {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    if (!Mortes())
        Mortes() = LerMortes();
    return *Mortes();
}

void MarcaDeCarga::DefinirAntesDaTrava(std::function<void()> acao) {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    antesDaTrava = std::move(acao);
}

void MarcaDeCarga::EsquecerMortes() {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    Mortes().reset();
    // As a new run: its marks in a file of its own, made where the cache folder is now.
    if (ativas.empty()) {
        Largar();
        semMarcas.clear();
    }
}
