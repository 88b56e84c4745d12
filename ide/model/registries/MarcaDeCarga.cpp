#include "MarcaDeCarga.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "PacotesCarregados.h"

namespace {

// The marks' files: "carga." and six characters, as mkostemp makes them.
constexpr char kPrefixo[] = "carga.";

std::mutex mutexMarcas;

// This run's own mark file, made at its first mark and held locked (and open) to the end of the
// run, by the process that made it; the marks standing, each as many times as it stands.
QString caminhoProprio;
int arquivoProprio = -1;
pid_t donoDoArquivo = -1;
std::map<QString, int> ativas;

// The run asked to end (a logout, Ctrl+C, a plain kill) while a mark stands ends through no
// package's doing: its marks go, then the signal takes its course as it would have.
struct sigaction anteriores[NSIG];
constexpr int kPedidosDeFim[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT};

void AoPedirFim(int sinal) {
    if (arquivoProprio >= 0 && donoDoArquivo == ::getpid())
        (void)!::ftruncate(arquivoProprio, 0);
    ::sigaction(sinal, &anteriores[sinal], nullptr);
    ::raise(sinal);
}

void TratarPedidosDeFim() {
    struct sigaction acao {};
    acao.sa_handler = AoPedirFim;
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

// This run's file let go: removed while it is still the file this run made, its lock with it.
void Largar() {
    if (arquivoProprio < 0)
        return;
    // A process forked from the run shares its file, and its lock: it leaves both to the run.
    if (donoDoArquivo == ::getpid()) {
        struct stat aberto {
        }, agora{};
        const QByteArray nome = QFile::encodeName(caminhoProprio);
        if (::fstat(arquivoProprio, &aberto) == 0 && ::lstat(nome.constData(), &agora) == 0 &&
            agora.st_dev == aberto.st_dev && agora.st_ino == aberto.st_ino)
            ::unlink(nome.constData());
    }
    ::close(arquivoProprio);
    arquivoProprio = -1;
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

// What stands now, written over this run's file; the file made first when there is none. A mark
// that cannot be written (no cache folder) is simply not left: the next start is not told.
void Escrever() {
    if (arquivoProprio >= 0 && donoDoArquivo != ::getpid())
        Largar();
    if (arquivoProprio < 0) {
        const QString pasta = PastaVereditos();
        if (ativas.empty() || !QDir().mkpath(pasta))
            return;
        // A name of its own, made where nothing lies (never through a link), locked before anyone
        // could take it for an ended run's: a lock the sweep below cannot take.
        QByteArray modelo = QFile::encodeName(pasta + u'/' + QLatin1String(kPrefixo)) + "XXXXXX";
        const int f = ::mkostemp(modelo.data(), O_CLOEXEC);
        if (f < 0)
            return;
        if (::flock(f, LOCK_EX | LOCK_NB) != 0) {
            ::unlink(modelo.constData());
            ::close(f);
            return;
        }
        arquivoProprio = f;
        donoDoArquivo = ::getpid();
        caminhoProprio = QFile::decodeName(modelo);
        static const bool tratados = (TratarPedidosDeFim(), true);
        (void)tratados;
    }
    QByteArray bytes;
    for (const auto& [entrada, vezes] : ativas)
        bytes += entrada.toLatin1() + '\n';
    // Its own descriptor: a crash right after either step leaves this file, as it was, whole or
    // empty, never another file.
    if (::ftruncate(arquivoProprio, 0) == 0 && !bytes.isEmpty())
        (void)!::pwrite(arquivoProprio, bytes.constData(), static_cast<std::size_t>(bytes.size()), 0);
}

// The marks ended runs left: each file of the folder named as marks are, that no live run holds,
// read and removed (only the very file read). Called under mutexMarcas.
std::set<std::pair<QString, QString>> LerMortes() {
    std::set<std::pair<QString, QString>> mortes;
    const QDir pasta(PastaVereditos());
    for (const QFileInfo& e :
         pasta.entryInfoList({QLatin1String(kPrefixo) + u'*'}, QDir::Files | QDir::System)) {
        const QByteArray nome = QFile::encodeName(e.filePath());
        const int f = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (f < 0)
            continue;
        struct stat aberto {
        }, agora{};
        // A run that lives holds its lock; this run's own file too, held by another description.
        if (::fstat(f, &aberto) != 0 || !S_ISREG(aberto.st_mode) || aberto.st_size > (1 << 16) ||
            ::flock(f, LOCK_EX | LOCK_NB) != 0) {
            ::close(f);
            continue;
        }
        QByteArray bytes(static_cast<qsizetype>(aberto.st_size), '\0');
        const ssize_t lidos = ::pread(f, bytes.data(), static_cast<std::size_t>(bytes.size()), 0);
        bytes.resize(std::max<qsizetype>(lidos, 0));
        // Removed while it is still the file read, and while its lock is held: another start that
        // reads it at the same time finds it gone, or holds a file with no name any more.
        const bool mesmo = ::lstat(nome.constData(), &agora) == 0 && agora.st_dev == aberto.st_dev &&
                           agora.st_ino == aberto.st_ino && aberto.st_nlink > 0;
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

const std::set<std::pair<QString, QString>>& MarcaDeCarga::MortesAnteriores() {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    if (!Mortes())
        Mortes() = LerMortes();
    return *Mortes();
}

void MarcaDeCarga::EsquecerMortes() {
    std::lock_guard<std::mutex> trava(mutexMarcas);
    Mortes().reset();
    // As a new run: its marks in a file of its own, made where the cache folder is now.
    if (ativas.empty())
        Largar();
}
