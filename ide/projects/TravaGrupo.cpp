#include "TravaGrupo.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QThread>

#include "ArquivoComum.h"
#include "ArquivoXml.h"
#include "Textos.h"

namespace {

// A program writes its lock right after making it: so long, 10 ms apart, an unwritten lock that
// is held is waited for before it is refused.
constexpr int kTentativas = 20;

enum class Remocao { Removida, EmUso, Falhou };

// The lock that one remover at a time holds while it removes a lock nobody holds.
QString RemocaoDe(const QString& nome) {
    return nome + QStringLiteral(".rmlock");
}

// A lock file QLockFile cannot read is no live program's lock, unless its maker, which holds the
// kernel lock QLockFile takes as it makes the file, has not written it yet. Removed when nobody
// holds it; one remover at a time, as QLockFile removes the stale locks it can read. Falhou:
// `sistema` is the system's reason, where it gave one.
Remocao RemoverSemDono(const QString& nome, int& sistema) {
    sistema = 0;
    QLockFile remocao(RemocaoDe(nome));
    errno = 0;
    if (!remocao.tryLock(0)) {
        sistema = errno;
        return remocao.error() == QLockFile::LockFailedError ? Remocao::EmUso : Remocao::Falhou;
    }
    const QByteArray caminho = QFile::encodeName(nome);
    const int fd = ::open(caminho.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        sistema = errno;
        return sistema == ENOENT ? Remocao::Removida : Remocao::Falhou;
    }
    Remocao r = Remocao::EmUso;
    // Only the very file opened goes, and only while it is a regular file.
    struct stat aberto {
    }, agora{};
    if (::fstat(fd, &aberto) != 0 || !S_ISREG(aberto.st_mode)) {
        r = Remocao::Falhou;
    } else if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        const bool mesmo = ::lstat(caminho.constData(), &agora) == 0 && agora.st_dev == aberto.st_dev &&
                           agora.st_ino == aberto.st_ino;
        r = mesmo && ::unlink(caminho.constData()) == 0 ? Remocao::Removida : Remocao::Falhou;
        if (r == Remocao::Falhou && mesmo)
            sistema = errno;
    }
    ::close(fd);
    return r;
}

// No lock can be made at `nome`: said with the system's reason `sistema`, where it gave one.
QString SemTrava(const QString& nome, int sistema) {
    const QString texto = TextoF(textos::kTravaImpossivel, {QDir::toNativeSeparators(nome)});
    return sistema == 0 ? texto : texto + QStringLiteral("\r\n") + MotivoDoSistema(sistema) + u'.';
}

// What lies at a name the lock uses, when it is nothing this program makes there: a lock, whole or
// cut short (its first line the maker's process number), or nothing. Empty when it may be used.
QString Estranho(const QString& nome) {
    struct stat st {};
    if (::lstat(QFile::encodeName(nome).constData(), &st) != 0)
        return {};
    if (S_ISDIR(st.st_mode))
        return TextoF(textos::kTravaPastaNoLugar, {QDir::toNativeSeparators(nome)});
    if (!S_ISREG(st.st_mode))
        return TextoF(textos::kTravaImpossivel, {QDir::toNativeSeparators(nome)}) + QStringLiteral("\r\n") +
               TextoNaoComum(nome, true);
    std::string bytes;
    const arquivo::Leitura l = arquivo::LerArquivoComum(QFile::encodeName(nome).toStdString(), 4096, bytes);
    if (l == arquivo::Leitura::NaoEncontrado)
        return {};
    const std::string pid = bytes.substr(0, bytes.find('\n'));
    const bool trava = l == arquivo::Leitura::Lido &&
                       std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                       (!pid.empty() || bytes.empty());
    if (trava)
        return {};
    return TextoF(textos::kTravaImpossivel, {QDir::toNativeSeparators(nome)}) + QStringLiteral("\r\n") +
           TextoF(textos::kArquivosMantidos, {QDir::toNativeSeparators(nome)});
}

// A lock QLockFile reads as another computer's may be this computer's own, cut short (a crash or a
// full disk while it was written): the machine id it ends with is then a part of one, which never
// matches. A whole lock ends every one of its lines, the boot id's the last.
bool CortadaAqui(const QString& nome) {
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.read(4096);
    const QList<QByteArray> linhas = bytes.split('\n');
    const bool inteira = bytes.endsWith('\n') && linhas.size() > 5;
    return !inteira && linhas.size() > 2 && QString::fromUtf8(linhas[2]) == QSysInfo::machineHostName();
}

} // namespace

bool TravaGrupo::Segura(const QString& arquivoGrupo) const {
    return trava_ && trava_->fileName() == ArquivoTrava(arquivoGrupo);
}

QString TravaGrupo::ArquivoTrava(const QString& arquivoGrupo) {
    return QDir::cleanPath(QFileInfo(arquivoGrupo).absoluteFilePath()) + QStringLiteral(".lock");
}

TravaGrupo::Resultado TravaGrupo::Travar(const QString& arquivoGrupo, QString* motivo) {
    const QString nome = ArquivoTrava(arquivoGrupo);
    if (trava_ && trava_->fileName() == nome)
        return Resultado::Travado;
    // The groups of one process (the window's, one reopened) share the lock; only another
    // program is kept out.
    static std::map<QString, std::weak_ptr<QLockFile>> doProcesso;
    if (std::shared_ptr<QLockFile> t = doProcesso[nome].lock()) {
        trava_ = std::move(t);
        return Resultado::Travado;
    }
    const auto recusa = [motivo](Resultado r, const QString& texto) {
        if (motivo)
            *motivo = texto;
        return r;
    };
    const QString comoLiberar = TextoF(textos::kTravaRemovivel, {QDir::toNativeSeparators(nome)});
    // What a user or another program put at the lock's names is never read as a lock nor
    // removed: the group goes on without one, said.
    for (const QString& n : {nome, RemocaoDe(nome)})
        if (const QString estranho = Estranho(n); !estranho.isEmpty())
            return recusa(Resultado::Impossivel, estranho);
    auto t = std::make_shared<QLockFile>(nome);
    // Held for as long as the group is open: its age never makes a lock stale, only a holder
    // that is gone.
    t->setStaleLockTime(0);
    for (int tentativa = 0; tentativa < kTentativas; ++tentativa) {
        errno = 0;
        if (t->tryLock(0)) {
            doProcesso[nome] = t;
            trava_ = std::move(t);
            return Resultado::Travado;
        }
        // What the lock's making failed on (a read-only or full disk, a folder that is no folder);
        // none when another program holds it.
        const int sistema = t->error() == QLockFile::LockFailedError ? 0 : errno;
        if (t->error() != QLockFile::LockFailedError || !QFileInfo(nome).isFile())
            return recusa(Resultado::Impossivel,
                          QFileInfo(nome).isDir()
                              ? TextoF(textos::kTravaPastaNoLugar, {QDir::toNativeSeparators(nome)})
                              : SemTrava(nome, sistema));
        qint64 pid = 0;
        QString computador, aplicacao;
        if (t->getLockInfo(&pid, &computador, &aplicacao) && !CortadaAqui(nome))
            // QLockFile found its holder running here, or it runs on another computer, where that
            // cannot be known.
            return recusa(
                Resultado::EmUso,
                TextoF(textos::kGrupoEmUso, {QDir::toNativeSeparators(arquivoGrupo), QFileInfo(nome).owner(),
                                             computador, QString::number(pid)}) +
                    u' ' + comoLiberar);
        int motivoRemocao = 0;
        switch (RemoverSemDono(nome, motivoRemocao)) {
        case Remocao::Removida:
            continue;
        case Remocao::Falhou:
            return recusa(Resultado::Impossivel, SemTrava(nome, motivoRemocao));
        case Remocao::EmUso:
            QThread::msleep(10);
            break;
        }
    }
    return recusa(Resultado::EmUso,
                  TextoF(textos::kGrupoEmUsoSemDono, {QDir::toNativeSeparators(arquivoGrupo)}) + u' ' +
                      comoLiberar);
}
