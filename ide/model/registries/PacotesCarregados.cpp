#include "PacotesCarregados.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QLocale>
#include <QStandardPaths>

#include "ArquivoComum.h"
#include "ArquivoXml.h"
#include "Caminhos.h"
#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"
#include "EscopoGlobal.h"
#include "OrdemNatural.h"
#include "ServicoDialogos.h"
#include "TabelasPacote.h"

extern char** environ;

namespace {

std::mutex mutexPacotes;

// Keyed by the file's canonical path: one entry for a package however its path is spelt. Never
// destroyed: a package's code may run until the very end of the program.
std::map<QString, std::unique_ptr<QLibrary>>& Pacotes() {
    static auto* pacotes = new std::map<QString, std::unique_ptr<QLibrary>>;
    return *pacotes;
}

using Cabecalho = ElfW(Ehdr);
using Segmento = ElfW(Phdr);
using Secao = ElfW(Shdr);

constexpr unsigned char kClasse = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
constexpr unsigned char kOrdem = std::endian::native == std::endian::little ? ELFDATA2LSB : ELFDATA2MSB;
#if defined(__x86_64__)
constexpr unsigned kMaquina = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kMaquina = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kMaquina = EM_386;
#elif defined(__arm__)
constexpr unsigned kMaquina = EM_ARM;
#elif defined(__riscv)
constexpr unsigned kMaquina = EM_RISCV;
#elif defined(__powerpc64__)
constexpr unsigned kMaquina = EM_PPC64;
#else
constexpr unsigned kMaquina = EM_NONE; // not compared
#endif

// `tamanho` bytes from `inicio` lie inside a file of `total` bytes; no sum that can wrap.
bool Dentro(std::uint64_t inicio, std::uint64_t tamanho, std::uint64_t total) {
    return inicio <= total && tamanho <= total - inicio;
}

// What the probe said of one package file, as it was when probed.
struct Veredito {
    Veredito(bool c = false, QString m = {}, bool l = true) : carrega(c), motivo(std::move(m)), lembrar(l) {}
    bool carrega = false;
    QString motivo;      // why not
    bool lembrar = true; // false for a verdict on this run (no probe, a time-out ...), not on the file
    // Kept to say that a start ended in this package's load although a verdict let it load: what
    // makes it fail lies outside what a verdict rests on, so every start judges it again.
    bool instavel = false;
    // Kept when a mark says the last start ended in this package's start code, stamped with the file's
    // own stamp: the next start that would load it judges it first (DepoisDeMorrer), whichever start
    // read the mark.
    bool morreu = false;
    // The files the verdict is on too, by path (its bytes, as the loader named it), with their
    // stamps then (empty: no file there): what the loader said the package's load in the probe
    // rested on, where a library it looked for would be found (a file that turns up there is loaded
    // in the found one's place), the cache it asked, each object the load brought.
    std::vector<std::pair<QByteArray, QString>> arquivos;
};

constexpr const char* kSonda = "dravik_sonda";
// A probe forks from a process that holds Qt already; a slow machine under load still answers well
// within this.
std::chrono::milliseconds tempoSonda{20000};
std::function<void(const QString&)> antesDaCarga;
QString sondaDefinida;
// What is wrong with the probe, to be said once a run; said already.
QString sondaAusente;
bool sondaAusenteDita = false;
// Whether this run can leave marks (MarcaDeCarga::Preparar), asked at its first package: a run that
// cannot trusts no kept verdict and keeps none, and says why once.
bool marcasPreparadas = false;
bool confiarNosGuardados = true;
QString porQueSemMarcas;
bool semMarcasDita = false;
// Why the probe has no log of the loader's to read (it said so when it started), to be said once a
// run; said already.
QString sondaSemRegistro;
bool sondaSemRegistroDita = false;
// The packages (path and judged stamp) kept as unstable: their verdicts hold for their run.
std::set<std::pair<QString, QString>>& Instaveis() {
    static auto* instaveis = new std::set<std::pair<QString, QString>>;
    return *instaveis;
}

// The file as the loader would open it: device, inode, size, times. A package rewritten in place,
// even with its old modification time, has another change time. A folder is no library: what comes
// and goes in it does not change it, only another file in its place does.
QString CarimboDe(const struct stat& s) {
    if (S_ISDIR(s.st_mode))
        return QStringLiteral("pasta %1 %2")
            .arg(static_cast<qulonglong>(s.st_dev))
            .arg(static_cast<qulonglong>(s.st_ino));
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7")
        .arg(static_cast<qulonglong>(s.st_dev))
        .arg(static_cast<qulonglong>(s.st_ino))
        .arg(static_cast<qlonglong>(s.st_size))
        .arg(static_cast<qlonglong>(s.st_mtim.tv_sec))
        .arg(static_cast<qlonglong>(s.st_mtim.tv_nsec))
        .arg(static_cast<qlonglong>(s.st_ctim.tv_sec))
        .arg(static_cast<qlonglong>(s.st_ctim.tv_nsec));
}

std::optional<QString> Carimbo(const QString& arquivo) {
    struct stat s {};
    if (::stat(QFile::encodeName(arquivo).constData(), &s) != 0)
        return std::nullopt;
    return CarimboDe(s);
}

// A library's stamp as a verdict keeps it, by the bytes of its path: empty for a file that is not
// there.
QString CarimboBiblioteca(const QByteArray& arquivo) {
    struct stat s {};
    return ::stat(arquivo.constData(), &s) == 0 ? CarimboDe(s) : QString();
}

// The first file a verdict rests on that is no longer as the probe saw it (a library of the
// package's own changed, or one turned up earlier in its search), if any: a stat each.
std::optional<QByteArray> BibliotecaMudada(const Veredito& v) {
    for (const auto& [arquivo, carimbo] : v.arquivos)
        if (CarimboBiblioteca(arquivo) != carimbo)
            return arquivo;
    return std::nullopt;
}

// The probe beside the running program, as the installation puts it.
QString ArquivoSonda() {
    if (!sondaDefinida.isEmpty())
        return sondaDefinida;
    return QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() + u'/' +
           QLatin1String(kSonda);
}

// One file per package path: a changed package replaces its own entry.
QString ArquivoVeredito(const QString& chave) {
    return PastaVereditos() + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(chave), QCryptographicHash::Sha1).toHex());
}

// The largest verdict file this code writes, and so reads: the files a verdict rests on grow with
// the folders the loader searches. A verdict larger than that is not kept.
constexpr qint64 kMaximoVeredito = 4 * 1024 * 1024;

// The package path a verdict file holds (its first line), when it is one as this code writes them.
std::optional<QString> ChaveDoVeredito(const QString& arquivo) {
    QByteArray bytes;
    if (!LerArquivoDocumento(arquivo, bytes, nullptr, kMaximoVeredito))
        return std::nullopt;
    const QString chave = QString::fromUtf8(bytes).section(u'\n', 0, 0);
    if (chave.isEmpty() || QFileInfo(ArquivoVeredito(chave)).fileName() != QFileInfo(arquivo).fileName())
        return std::nullopt;
    return chave;
}

// Entries of packages that are gone (a test's or a moved installation's) are dropped, once a run,
// when verdicts are written: only files named as this code names them, for the path they hold.
void PodarVereditos() {
    static bool podado = false;
    if (std::exchange(podado, true))
        return;
    const QDir pasta(PastaVereditos());
    for (const QFileInfo& e : pasta.entryInfoList(QDir::Files)) {
        if (e.fileName().size() != 40 || e.isSymLink())
            continue;
        const std::optional<QString> chave = ChaveDoVeredito(e.filePath());
        if (!chave)
            continue;
        const QFileInfo pacote(*chave);
        if (!pacote.exists() && !pacote.isSymLink())
            QFile::remove(e.filePath());
    }
}

// Heads the files a kept verdict rests on, as this code lists them: what the loader said the load
// rested on. A verdict kept without it (listed before the loader said so) is judged again.
constexpr char kArquivosDoVeredito[] = "arquivos do carregador";

// The packages (path and the file's own stamp) in which an ended start ended, as a mark read by this
// start or an earlier one said and the file kept for the package says: seen as that file is read.
std::set<std::pair<QString, QString>>& MortesGuardadas() {
    static auto* mortes = new std::set<std::pair<QString, QString>>;
    return *mortes;
}

// The verdict kept on the package `chave`, judged as `carimbo`, its file's own stamp being
// `carimboArquivo`; a kept death of it in MortesGuardadas, and no verdict.
std::optional<Veredito> VereditoLembrado(const QString& chave, const QString& carimbo,
                                         const QString& carimboArquivo) {
    // Read as any file the program did not just write: what is no small regular file is no verdict.
    QByteArray bytes;
    if (!LerArquivoDocumento(ArquivoVeredito(chave), bytes, nullptr, kMaximoVeredito))
        return std::nullopt;
    const QStringList linhas = QString::fromUtf8(bytes).split(u'\n');
    if (linhas.size() >= 3 && linhas[0] == chave && linhas[1] == carimboArquivo &&
        linhas[2] == QLatin1String("morreu")) {
        MortesGuardadas().insert({chave, carimboArquivo});
        return std::nullopt;
    }
    if (!confiarNosGuardados)
        return std::nullopt;
    if (linhas.size() < 5 || linhas[0] != chave || linhas[1] != carimbo ||
        linhas[4] != QLatin1String(kArquivosDoVeredito))
        return std::nullopt;
    Veredito v;
    if (linhas[2] == QLatin1String("carrega"))
        v.carrega = true;
    else if (linhas[2] == QLatin1String("recusado"))
        v.motivo = linhas[3];
    else if (linhas[2] == QLatin1String("instavel"))
        v.instavel = true;
    else
        return std::nullopt;
    // Then the files it rests on, one a line: the path (percent-encoded) and its stamp.
    for (qsizetype i = 5; i < linhas.size(); ++i)
        if (!linhas[i].isEmpty())
            v.arquivos.emplace_back(QByteArray::fromPercentEncoding(linhas[i].section(u' ', 0, 0).toLatin1()),
                                    linhas[i].section(u' ', 1));
    return v;
}

// Through the one writer: a verdict file replaces only a verdict on the same package; anything
// else found in its place stays as it is, and the verdict is simply not kept.
void LembrarVeredito(const QString& chave, const QString& carimbo, const Veredito& v) {
    if (!(v.morreu || ((v.lembrar || v.instavel) && confiarNosGuardados)) || !QDir().mkpath(PastaVereditos()))
        return;
    PodarVereditos();
    QString motivo = v.motivo;
    motivo.replace(u'\n', u' ');
    QStringList linhas{chave, carimbo,
                       QLatin1String(v.morreu     ? "morreu"
                                     : v.instavel ? "instavel"
                                     : v.carrega  ? "carrega"
                                                  : "recusado"),
                       motivo, QLatin1String(kArquivosDoVeredito)};
    for (const auto& [arquivo, carimboBiblioteca] : v.arquivos)
        linhas << QString::fromLatin1(arquivo.toPercentEncoding("/")) + u' ' + carimboBiblioteca;
    const QByteArray bytes = linhas.join(u'\n').toUtf8() + '\n';
    if (bytes.size() > kMaximoVeredito)
        return;
    const QString destino = ArquivoVeredito(chave);
    (void)arquivo::GravarArquivoComum(
        QFile::encodeName(destino).toStdString(),
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
        [&destino, &chave](const struct stat&) { return ChaveDoVeredito(destino) == chave; });
}

QString Segundos(std::chrono::milliseconds t) {
    if (t.count() % 1000 == 0)
        return QStringLiteral("%1 s").arg(t.count() / 1000);
    return QStringLiteral("%1 s").arg(QLocale(QLocale::Portuguese, QLocale::Brazil)
                                          .toString(static_cast<double>(t.count()) / 1000, 'g', 3));
}

// What the probe answered for one package ("carrega", "recusa <text>", "sinal <n>" ...).
Veredito VereditoDaResposta(const QString& resposta, std::chrono::milliseconds tempo) {
    const QString tipo = resposta.section(u' ', 0, 0);
    const QString resto = resposta.section(u' ', 1).trimmed();
    if (tipo == QLatin1String("carrega"))
        return {true, {}};
    if (tipo == QLatin1String("recusa"))
        return {false, QStringLiteral("o carregador o recusa: %1").arg(resto)};
    if (tipo == QLatin1String("sinal"))
        return {false, QStringLiteral("o pacote derruba quem o carrega (sinal %1)").arg(resto)};
    if (tipo == QLatin1String("codigo"))
        return {false, QStringLiteral("o pacote derruba quem o carrega (código %1)").arg(resto)};
    // In the program the descriptors are the program's own: its display, its files.
    if (tipo == QLatin1String("descritores"))
        return {false,
                QStringLiteral("o pacote fecha ou troca descritores de arquivo que não abriu, os de quem o "
                               "carrega")};
    if (tipo == QLatin1String("escreve"))
        return {false,
                QStringLiteral("o pacote escreve em descritores de arquivo que não abriu, os de quem o "
                               "carrega")};
    if (tipo == QLatin1String("fecha")) {
        const QString como = resto.section(u' ', 0, 0), valor = resto.section(u' ', 1);
        if (como == QLatin1String("sinal"))
            return {false, QStringLiteral("o pacote derruba quem o carrega ao fechar (sinal %1)").arg(valor)};
        if (como == QLatin1String("codigo"))
            return {false,
                    QStringLiteral("o pacote derruba quem o carrega ao fechar (código %1)").arg(valor)};
        // A time-out says something of that moment (a network, a lock, a cold disk), not of the
        // files: it holds for this run.
        if (como == QLatin1String("tempo"))
            return {false, QStringLiteral("o pacote não terminou de fechar em %1").arg(Segundos(tempo)),
                    false};
    }
    if (tipo == QLatin1String("tempo"))
        return {false, QStringLiteral("o pacote não terminou de carregar em %1").arg(Segundos(tempo)), false};
    return {false, QStringLiteral("o verificador de pacotes falhou: %1").arg(resto), false};
}

// The probe, started once a run as a server that probes in processes of its own what the packages
// share mapped once. Talked to over one socket; it ends when the program closes its end.
struct ServidorSonda {
    pid_t pid = -1;
    int canal = -1;
    // The process that started it: one forked from that process starts its own, and never ends
    // the one it did not start.
    pid_t dono = -1;
    QString arquivo;
    QByteArray recebido;
    qulonglong proximo = 0;
    // The requests sent and not answered yet, by their index: the package's path and stamp; and
    // the files the verdict on each rests on, as they come before it.
    std::map<qulonglong, std::pair<QString, QString>> pendentes;
    std::map<qulonglong, std::vector<std::pair<QByteArray, QString>>> arquivos;
    // The requests whose load took the probe's log away: their verdicts are not kept.
    std::set<qulonglong> incompletos;
    // It said it runs ("pronto"). A probe that ended before could not start: why, for the probe file
    // that failed so, which is not started again this run.
    bool pronto = false;
    QString falhaAoIniciar;
    QString arquivoQueFalhou;

    // What it wrote and nobody read yet, taken without waiting.
    void Drenar() {
        char bloco[4096];
        for (ssize_t n; canal >= 0 && (n = ::recv(canal, bloco, sizeof bloco, MSG_DONTWAIT)) > 0;)
            recebido.append(bloco, n);
    }
    // Whether it said it runs: its first line.
    bool Pronto() const { return pronto || recebido.startsWith("pronto\n"); }
    // Why the server, which ended or fell silent before it said it runs, could not start; it is then
    // reaped (waited for a moment, as it may be ending just now) or killed.
    QString NaoIniciou() {
        int estado = 0;
        pid_t r = 0;
        for (int i = 0; i < 100 && (r = ::waitpid(pid, &estado, WNOHANG)) == 0; ++i)
            ::usleep(10000);
        QString porque = QStringLiteral("não respondeu ao iniciar");
        if (r == pid) {
            pid = -1;
            porque = WIFSIGNALED(estado)
                         ? QStringLiteral("terminou ao iniciar, pelo sinal %1").arg(WTERMSIG(estado))
                         : QStringLiteral("terminou ao iniciar, com o código %1").arg(WEXITSTATUS(estado));
        }
        falhaAoIniciar = porque;
        arquivoQueFalhou = arquivo;
        Encerrar();
        return porque;
    }

    void Encerrar() {
        if (canal >= 0)
            ::close(canal);
        if (pid > 0 && dono == ::getpid()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        pid = -1;
        canal = -1;
        pronto = false;
        recebido.clear();
        pendentes.clear();
        arquivos.clear();
        incompletos.clear();
    }
    // Empty when it runs; else why it cannot.
    QString Iniciar() {
        const QString sonda = ArquivoSonda();
        if (pid > 0 && sonda == arquivo && dono == ::getpid())
            return {};
        if (!falhaAoIniciar.isEmpty() && sonda == arquivoQueFalhou)
            return falhaAoIniciar;
        Encerrar();
        const QFileInfo info(sonda);
        if (!info.exists())
            return QStringLiteral("não existe");
        if (!info.isFile() || !info.isExecutable())
            return QStringLiteral("não é um programa executável");
        int par[2];
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, par) != 0)
            return MotivoDoSistema(errno);
        const QByteArray caminho = QFile::encodeName(sonda);
        char opcao[] = "--servidor";
        char* argv[] = {const_cast<char*>(caminho.constData()), opcao, nullptr};
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, par[1], 0);
        posix_spawn_file_actions_adddup2(&acoes, par[1], 1);
        // What a crash makes the sanitizers or the loader say is not the program's output.
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
        pid_t novo = -1;
        const int r = ::posix_spawn(&novo, caminho.constData(), &acoes, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&acoes);
        ::close(par[1]);
        if (r != 0) {
            ::close(par[0]);
            return MotivoDoSistema(r);
        }
        pid = novo;
        dono = ::getpid();
        canal = par[0];
        arquivo = sonda;
        // First what its workers are to see besides each package: the program's global scope.
        QByteArray escopo = "escopo";
        for (const QString& biblioteca : BibliotecasDoEscopoGlobal())
            escopo += ' ' + QFile::encodeName(biblioteca).toPercentEncoding("/");
        if (!Enviar(escopo + '\n')) {
            const QString porque = MotivoDoSistema(errno);
            Drenar();
            if (!Pronto())
                return NaoIniciou();
            Encerrar();
            return porque;
        }
        return {};
    }
    bool Enviar(const QByteArray& linha) {
        for (qsizetype feito = 0; feito < linha.size();) {
            const ssize_t n = ::send(canal, linha.constData() + feito,
                                     static_cast<std::size_t>(linha.size() - feito), MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            feito += n;
        }
        return true;
    }
};

ServidorSonda& Servidor() {
    static auto* servidor = new ServidorSonda;
    return *servidor;
}

// Verdicts of this run, by path and stamp: a package asked again is not read or probed again.
std::map<std::pair<QString, QString>, Veredito>& Vereditos() {
    static auto* vereditos = new std::map<std::pair<QString, QString>, Veredito>;
    return *vereditos;
}

QString Chave(const QFileInfo& info) {
    return info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
}

// The file checks of this run by path and stamp: a folder's packages, checked as the first of
// them is probed, are not read again at their own loads. Called under mutexPacotes.
QString DefeitoChecado(const QString& arquivo, const QString& chave, const std::optional<QString>& carimbo) {
    if (!carimbo)
        return DefeitoDoPacote(arquivo);
    static auto* defeitos = new std::map<std::pair<QString, QString>, QString>;
    const auto [i, novo] = defeitos->try_emplace({chave, *carimbo});
    if (novo)
        i->second = DefeitoDoPacote(arquivo);
    return i->second;
}

// The packages to probe together with `info`'s: those of its folder and, for a package folder of
// the program, those of the program's other package folders, so that a first start probes every
// package in one batch instead of one folder after the other.
QFileInfoList PacotesVizinhos(const QFileInfo& info) {
    QFileInfoList pacotes = ArquivosDePacote(info.absolutePath());
    const QDir pasta = info.absoluteDir();
    const QString programa = PastaPrograma();
    if (programa.isEmpty() || QFileInfo(pasta.absolutePath() + QStringLiteral("/..")).canonicalFilePath() !=
                                  QFileInfo(programa).canonicalFilePath())
        return pacotes;
    // In the order the program's start loads them.
    for (const char* familia : {"Interfaces", "Modulos", "Equipamentos"}) {
        const QString outra = ProcurarSemCaixa(programa, QLatin1String(familia));
        if (!outra.isEmpty() && QDir(outra) != pasta)
            pacotes += ArquivosDePacote(outra);
    }
    return pacotes;
}

// What the loader reads of the environment the program started with: the folders it searches
// first, what it preloads or audits, its tunables. Under other values another file may be mapped
// for any name, so every package is judged again.
QString AmbienteDoCarregador() {
    static const QString ambiente = [] {
        QByteArrayList variaveis;
        for (char** e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "LD_", 3) == 0 || std::strncmp(*e, "GLIBC_TUNABLES=", 15) == 0)
                variaveis << QByteArray(*e);
        std::sort(variaveis.begin(), variaveis.end());
        return QString::fromLatin1(
            QCryptographicHash::hash(variaveis.join('\0'), QCryptographicHash::Sha1).toHex());
    }();
    return ambiente;
}

// The judges are part of what is judged: another probe, or another program (whose file checks a kept
// verdict stands for), or the same under another loader environment, judges again.
QString CarimboJulgado(const QString& carimboArquivo) {
    static const QString programa = Carimbo(QStringLiteral("/proc/self/exe")).value_or(QString());
    return carimboArquivo + u' ' + Carimbo(ArquivoSonda()).value_or(QString()) + u' ' + programa + u' ' +
           AmbienteDoCarregador();
}

// The probe ended, or fell silent, before it said it runs: as without a probe, the file checks decide
// what it had, said once, and its packages are not blamed for it; why, as sondaAusente says it. Called
// under mutexPacotes.
QString NaoIniciou() {
    ServidorSonda& servidor = Servidor();
    const auto pendentes = servidor.pendentes;
    const QString arquivo = servidor.arquivo;
    const QString porque = servidor.NaoIniciou();
    sondaAusente = QStringLiteral("%1: %2").arg(arquivo, porque);
    for (const auto& [i, pacote] : pendentes)
        Vereditos()[pacote] = Veredito{true, {}, false};
    return porque;
}

// The package at `chave` (its canonical path: the file its verdict is kept for, not a link that may
// be pointed elsewhere meanwhile) sent to the probe, to be judged as its stamp `carimbo` is; empty
// when sent, else why the probe cannot be used. A server that ended since (killed, or its file
// replaced) is started again, once. Called under mutexPacotes.
QString Pedir(const QString& chave, const QString& carimbo) {
    ServidorSonda& servidor = Servidor();
    for (int tentativa = 0;; ++tentativa) {
        if (const QString porque = servidor.Iniciar(); !porque.isEmpty())
            return porque;
        const qulonglong indice = servidor.proximo++;
        if (servidor.Enviar(QByteArray::number(indice) + ' ' +
                            QByteArray::number(static_cast<qlonglong>(tempoSonda.count())) + ' ' +
                            QFile::encodeName(chave).toPercentEncoding("/") + '\n')) {
            servidor.pendentes[indice] = {chave, carimbo};
            return {};
        }
        const QString porque = MotivoDoSistema(errno);
        servidor.Drenar();
        if (!servidor.Pronto())
            return NaoIniciou();
        // What the ended server still had is refused for this run, as by a server that stops answering.
        for (const auto& [i, pacote] : servidor.pendentes)
            Vereditos()[pacote] = {false, QStringLiteral("o verificador de pacotes parou de responder"),
                                   false};
        servidor.Encerrar();
        if (tentativa > 0)
            return porque;
    }
}

bool Pendente(const std::pair<QString, QString>& pacote) {
    for (const auto& [i, p] : Servidor().pendentes)
        if (p == pacote)
            return true;
    return false;
}

// The probe's answers as they come, each kept, until the one on `esperado` is there. The server
// bounds each package's time, twice at most (a package probed again alone); a server that says
// nothing for longer than that is stuck, and what it had is refused for this run. Called under
// mutexPacotes.
void Receber(const std::pair<QString, QString>& esperado) {
    ServidorSonda& servidor = Servidor();
    auto& vereditos = Vereditos();
    const auto limite = 2 * tempoSonda + std::chrono::seconds(5);
    auto ultimo = std::chrono::steady_clock::now();
    while (Pendente(esperado)) {
        const auto passado = std::chrono::steady_clock::now() - ultimo;
        bool fim = passado >= limite;
        if (!fim) {
            pollfd p{servidor.canal, POLLIN, 0};
            const int espera =
                static_cast<int>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(limite - passado).count()) +
                1;
            if (::poll(&p, 1, espera) < 0 && errno != EINTR) {
                fim = true;
            } else if (p.revents != 0) {
                char bloco[4096];
                const ssize_t n = ::read(servidor.canal, bloco, sizeof bloco);
                if (n == 0 || (n < 0 && errno != EINTR))
                    fim = true;
                if (n > 0)
                    servidor.recebido.append(bloco, n);
            }
        }
        for (qsizetype fimLinha; (fimLinha = servidor.recebido.indexOf('\n')) >= 0;) {
            const QString linha = QString::fromUtf8(servidor.recebido.left(fimLinha));
            servidor.recebido.remove(0, fimLinha + 1);
            if (linha == QLatin1String("pronto")) {
                servidor.pronto = true;
                continue;
            }
            // Said once, before any answer: no verdict of this probe can rest on a known log.
            if (linha.startsWith(QLatin1String("registro ausente "))) {
                sondaSemRegistro = linha.mid(17);
                continue;
            }
            bool ok = false;
            const qulonglong i = linha.section(u' ', 0, 0).toULongLong(&ok);
            const auto pedido = ok ? servidor.pendentes.find(i) : servidor.pendentes.end();
            if (pedido == servidor.pendentes.end())
                continue;
            const QString resposta = linha.section(u' ', 1);
            if (resposta == QLatin1String("incompleto")) {
                servidor.incompletos.insert(i);
                continue;
            }
            if (resposta.startsWith(QLatin1String("arquivos "))) {
                // What the verdict that follows rests on, stamped as it is now, right after the
                // probe's load: each file once.
                std::vector<std::pair<QByteArray, QString>>& arquivos = servidor.arquivos[i];
                std::set<QByteArray> vistos;
                for (const auto& a : arquivos)
                    vistos.insert(a.first);
                for (const QString& palavra : resposta.mid(9).split(u' ', Qt::SkipEmptyParts)) {
                    QByteArray arquivo = QByteArray::fromPercentEncoding(palavra.toLatin1());
                    if (vistos.insert(arquivo).second)
                        arquivos.emplace_back(arquivo, CarimboBiblioteca(arquivo));
                }
                continue;
            }
            Veredito v = VereditoDaResposta(resposta, tempoSonda);
            // A load that took the probe's log away rests on what nobody knows whole: the verdict
            // holds for this run, and the next one judges the package again.
            if (servidor.incompletos.erase(i) != 0 || Instaveis().count(pedido->second) != 0)
                v.lembrar = false;
            if (const auto a = servidor.arquivos.find(i); a != servidor.arquivos.end()) {
                v.arquivos = std::move(a->second);
                servidor.arquivos.erase(a);
            }
            vereditos[pedido->second] = v;
            LembrarVeredito(pedido->second.first, pedido->second.second, v);
            servidor.pendentes.erase(pedido);
            // Counted from the answer kept: writing it down is no silence of the server.
            ultimo = std::chrono::steady_clock::now();
        }
        if (fim && Pendente(esperado) && !servidor.pronto) {
            (void)NaoIniciou();
        } else if (fim && Pendente(esperado)) {
            // A server that stopped answering is not trusted with the next ones.
            for (const auto& [i, pacote] : servidor.pendentes)
                vereditos[pacote] = {false, QStringLiteral("o verificador de pacotes parou de responder"),
                                     false};
            servidor.Encerrar();
        }
    }
}

// The verdict of this run or kept on that package as it is judged now (`carimboArquivo` its file's own
// stamp), while the package's own libraries are as they were; else none, and it is to be judged
// again. A verdict of this run was taken after the kept file was read (a kept death is known then).
// Called under mutexPacotes.
std::optional<Veredito> VereditoConhecido(const std::pair<QString, QString>& p,
                                          const QString& carimboArquivo) {
    auto& vereditos = Vereditos();
    std::optional<Veredito> v;
    if (auto i = vereditos.find(p); i != vereditos.end())
        v = i->second;
    else
        v = VereditoLembrado(p.first, p.second, carimboArquivo);
    if (!v)
        return std::nullopt;
    if (v->instavel) {
        Instaveis().insert(p);
        return std::nullopt;
    }
    if (!BibliotecaMudada(*v))
        return vereditos[p] = *v;
    vereditos.erase(p);
    return std::nullopt;
}

// The probe's verdict on `arquivo`, judged as `pacote` (its key and judged stamp), which has no
// verdict known (VereditoConhecido). It is asked of the probe, and with it every neighbouring
// package not known yet (PacotesVizinhos): the registries load a folder one package after the
// other, and the probe judges the next ones while the program loads this one. Without a probe
// every verdict is "loads" for this run alone (the file checks decide), and `sondaAusente` says
// why. Called under mutexPacotes.
Veredito VereditoDe(const QString& arquivo, const std::pair<QString, QString>& pacote) {
    const QFileInfo info(arquivo);
    auto& vereditos = Vereditos();
    if (!Pendente(pacote)) {
        if (const QString porque = Pedir(pacote.first, pacote.second); !porque.isEmpty()) {
            sondaAusente = QStringLiteral("%1: %2").arg(ArquivoSonda(), porque);
            return vereditos[pacote] = Veredito{true, {}, false};
        }
        std::set<QString> vistos{pacote.first};
        for (const QFileInfo& outro : PacotesVizinhos(info)) {
            const QString c = Chave(outro);
            const std::optional<QString> k = Carimbo(outro.filePath());
            if (!k || !vistos.insert(c).second || Pacotes().count(c) != 0)
                continue;
            const std::pair<QString, QString> vizinho{c, CarimboJulgado(*k)};
            if (!VereditoConhecido(vizinho, *k) && !Pendente(vizinho) &&
                DefeitoChecado(outro.filePath(), c, k).isEmpty())
                (void)Pedir(vizinho.first, vizinho.second);
        }
    }
    Receber(pacote);
    return vereditos.at(pacote);
}

} // namespace

QString DefeitoDoPacote(const QString& arquivo) {
    const QFileInfo info(arquivo);
    // Opening a link to nowhere fails; opening a FIFO would wait for a writer for ever.
    if (info.isSymLink() && !info.exists())
        return QStringLiteral("é uma ligação para um arquivo que não existe: %1").arg(info.symLinkTarget());
    if (info.exists() && !info.isFile())
        return QStringLiteral("não é um arquivo comum");
    QFile f(arquivo);
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        const int sistema = errno;
        return QStringLiteral("o arquivo não pode ser lido: %1")
            .arg(sistema != 0 ? MotivoDoSistema(sistema) : f.errorString());
    }
    // Only what the checks judge is read, on this one descriptor: the headers and the ranges the
    // tables name, never a whole segment, the debug information or whatever else trails them.
    const int descritor = f.handle();
    const qint64 tamanho = f.size();
    const auto total = static_cast<std::uint64_t>(std::max<qint64>(tamanho, 0));
    int erroLeitura = 0;
    const LeituraPacote ler = [descritor, total, &erroLeitura](std::uint64_t em, std::uint64_t n,
                                                               char* destino) {
        if (!Dentro(em, n, total))
            return false;
        while (n > 0) {
            const ssize_t lidos =
                ::pread(descritor, destino, static_cast<std::size_t>(std::min<std::uint64_t>(n, 1 << 30)),
                        static_cast<off_t>(em));
            if (lidos < 0 && errno == EINTR)
                continue;
            if (lidos <= 0) {
                // Cut meanwhile: the file is no longer the one stamped.
                erroLeitura = lidos < 0 ? errno : EIO;
                return false;
            }
            destino += lidos;
            em += static_cast<std::uint64_t>(lidos);
            n -= static_cast<std::uint64_t>(lidos);
        }
        return true;
    };
    if (total == 0)
        return QStringLiteral("o arquivo está vazio");
    Cabecalho c{};
    const auto lidos = std::min<std::uint64_t>(total, sizeof c);
    if (!ler(0, lidos, reinterpret_cast<char*>(&c)))
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(MotivoDoSistema(erroLeitura));
    if (lidos < SELFMAG || std::memcmp(c.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("não é um arquivo ELF");
    if (lidos != sizeof c)
        return QStringLiteral("o cabeçalho ELF está cortado (%1 bytes)").arg(total);
    if (c.e_ident[EI_CLASS] != kClasse || c.e_ident[EI_DATA] != kOrdem ||
        (kMaquina != EM_NONE && c.e_machine != kMaquina))
        return QStringLiteral("é de outra máquina");
    if (c.e_type != ET_DYN)
        return QStringLiteral("não é uma biblioteca compartilhada");
    if (c.e_phentsize != sizeof(Segmento) || c.e_phnum == 0 || c.e_phnum == PN_XNUM)
        return QStringLiteral("a tabela de segmentos é inválida");
    const std::uint64_t bytesSegmentos = std::uint64_t{c.e_phnum} * sizeof(Segmento);
    if (!Dentro(c.e_phoff, bytesSegmentos, total))
        return QStringLiteral("a tabela de segmentos passa do fim do arquivo");
    std::vector<Segmento> segmentos(c.e_phnum);
    if (!ler(c.e_phoff, bytesSegmentos, reinterpret_cast<char*>(segmentos.data())))
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(MotivoDoSistema(erroLeitura));
    bool carrega = false;
    for (std::size_t i = 0; i < segmentos.size(); ++i) {
        const Segmento& s = segmentos[i];
        if (!Dentro(s.p_offset, s.p_filesz, total))
            return QStringLiteral("o segmento %1 passa do fim do arquivo (%2 bytes de %3)")
                .arg(i)
                .arg(static_cast<qulonglong>(s.p_offset) + s.p_filesz)
                .arg(total);
        if (s.p_type == PT_LOAD) {
            if (s.p_filesz > s.p_memsz)
                return QStringLiteral("o segmento %1 é inválido").arg(i);
            carrega = true;
        }
    }
    if (!carrega)
        return QStringLiteral("não há segmento a carregar");
    // What lies past the last segment is cut too when the table of sections no longer fits.
    if (c.e_shnum != 0 && (c.e_shentsize != sizeof(Secao) ||
                           !Dentro(c.e_shoff, std::uint64_t{c.e_shnum} * sizeof(Secao), total)))
        return QStringLiteral("a tabela de seções passa do fim do arquivo");
    const QString defeito = DefeitoDasTabelas(total, ler);
    if (erroLeitura != 0)
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(MotivoDoSistema(erroLeitura));
    return defeito;
}

namespace {

// Why the package `chave` (its file at `arquivo`, of stamp `carimbo`, judged as `julgado`), in whose
// start code the last start of the program ended, is not loaded in this run: what the probe, asked
// again, finds wrong with it, else that the last start ended in it. Whatever let it load then does
// not hold, and it lies outside what a verdict rests on: the package is kept as unstable, judged at
// every start until its file changes. Called under mutexPacotes.
QString DepoisDeMorrer(const QString& arquivo, const QString& chave, const QString& carimbo,
                       const std::pair<QString, QString>& julgado) {
    auto& vereditos = Vereditos();
    // Said already in this run.
    if (auto i = vereditos.find(julgado); i != vereditos.end() && !i->second.carrega)
        return i->second.motivo;
    Veredito instavel;
    instavel.instavel = true;
    LembrarVeredito(chave, julgado.second, instavel);
    Instaveis().insert(julgado);
    vereditos.erase(julgado);
    QString motivo = DefeitoChecado(arquivo, chave, carimbo);
    if (motivo.isEmpty()) {
        const Veredito v = VereditoDe(arquivo, julgado);
        motivo = v.carrega ? QStringLiteral(
                                 "a última partida do programa terminou enquanto ele carregava este pacote, "
                                 "e o verificador de pacotes não viu o pacote falhar; ele não foi "
                                 "carregado nesta partida")
                           : v.motivo;
    }
    vereditos[julgado] = Veredito{false, motivo, false};
    return motivo;
}

// Before each package: whether this run can leave marks (its file made at the first, its room taken;
// a mark that could not be written since ends its trust too); and, once a run, what the marks of ended
// runs say kept at once, for every package they name, whatever this start loads. Called under
// mutexPacotes.
void PrepararMarcas() {
    porQueSemMarcas = MarcaDeCarga::Preparar();
    confiarNosGuardados = porQueSemMarcas.isEmpty();
    if (std::exchange(marcasPreparadas, true))
        return;
    for (const auto& [chave, carimbo] : MarcaDeCarga::MortesAnteriores()) {
        Veredito morte;
        morte.morreu = true;
        LembrarVeredito(chave, carimbo, morte);
    }
}

QLibrary* CarregarSobTrava(const QString& arquivo, QString* erro) {
    PrepararMarcas();
    const QFileInfo info(arquivo);
    const QString chave = Chave(info);
    auto& pacotes = Pacotes();
    if (auto i = pacotes.find(chave); i != pacotes.end())
        return i->second.get();
    const auto recusar = [&](const QString& motivo) -> QLibrary* {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(info.fileName(), motivo);
        return nullptr;
    };
    // Stamped before anything reads it: the file checks, the probe and the load judge one file.
    const std::optional<QString> carimbo = Carimbo(arquivo);
    // Only a file that passed the file checks is probed, so a verdict on these very bytes, by this
    // program, stands for them: an unchanged package is not read again at every start.
    std::optional<std::pair<QString, QString>> julgado;
    std::optional<Veredito> conhecido;
    if (carimbo) {
        julgado.emplace(chave, CarimboJulgado(*carimbo));
        conhecido = VereditoConhecido(*julgado, *carimbo);
        if (MarcaDeCarga::MortesAnteriores().count({chave, *carimbo}) != 0 ||
            MortesGuardadas().count({chave, *carimbo}) != 0)
            return recusar(DepoisDeMorrer(arquivo, chave, *carimbo, *julgado));
    }
    if (!conhecido)
        if (const QString defeito = DefeitoChecado(arquivo, chave, carimbo); !defeito.isEmpty())
            return recusar(defeito);
    if (!carimbo)
        return recusar(QStringLiteral("o arquivo não pode ser lido"));
    const Veredito v = conhecido ? *conhecido : VereditoDe(arquivo, *julgado);
    if (!v.carrega)
        return recusar(v.motivo);
    if (antesDaCarga)
        antesDaCarga(arquivo);
    // The bytes judged are the bytes loaded: a file changed since its probe (rewritten in place,
    // even to its old size and times) is not loaded on the old verdict.
    if (Carimbo(arquivo) != carimbo) {
        Vereditos().erase(*julgado);
        return recusar(QStringLiteral("o arquivo mudou depois de verificado e não foi carregado"));
    }
    if (const std::optional<QByteArray> mudada = BibliotecaMudada(v)) {
        Vereditos().erase(*julgado);
        return recusar(QStringLiteral("a biblioteca %1, que o pacote carrega, mudou depois de verificada e o "
                                      "pacote não foi carregado")
                           .arg(QFile::decodeName(*mudada)));
    }
    auto lib = std::make_unique<QLibrary>(arquivo);
    // Every symbol bound at the load, as the probe bound it in a process of the program's global
    // scope: nothing of the package is left to a first call, no slot of it is trusted as the file
    // has it, and a symbol no library defines refuses it here (with the probe, there already).
    lib->setLoadHints(QLibrary::ResolveAllSymbolsHint);
    const MarcaDeCarga marca(chave, *carimbo);
    if (!lib->load()) {
        if (erro)
            *erro = lib->errorString();
        return nullptr;
    }
    return pacotes.emplace(chave, std::move(lib)).first->second.get();
}

} // namespace

QLibrary* CarregarPacote(const QString& arquivo, QString* erro) {
    QLibrary* lib = nullptr;
    QString semSonda, semRegistro, semMarca;
    {
        std::lock_guard<std::mutex> trava(mutexPacotes);
        lib = CarregarSobTrava(arquivo, erro);
        if (!porQueSemMarcas.isEmpty() && !std::exchange(semMarcasDita, true))
            semMarca = porQueSemMarcas;
        if (!sondaAusente.isEmpty() && !std::exchange(sondaAusenteDita, true))
            semSonda = sondaAusente;
        if (!sondaSemRegistro.isEmpty() && !std::exchange(sondaSemRegistroDita, true))
            semRegistro = sondaSemRegistro;
    }
    // Once a run, outside the lock: the box may wait for the user.
    if (!semMarca.isEmpty())
        MostrarDialogo(
            TipoDialogo::Aviso,
            QStringLiteral("Os vereditos do verificador de pacotes não podem ser guardados em %1 (%2): "
                           "o programa não tem onde marcar o pacote que está carregando.\nOs pacotes "
                           "são verificados de novo a cada partida.")
                .arg(QDir::toNativeSeparators(PastaVereditos()), semMarca));
    if (!semSonda.isEmpty())
        MostrarDialogo(TipoDialogo::Aviso,
                       QStringLiteral("O verificador de pacotes não pode ser usado (%1).\nOs pacotes são "
                                      "carregados sem serem experimentados antes: um pacote danificado "
                                      "pode encerrar o programa.")
                           .arg(semSonda));
    if (!semRegistro.isEmpty())
        MostrarDialogo(
            TipoDialogo::Aviso,
            QStringLiteral("O verificador de pacotes não tem onde guardar o registro do carregador: "
                           "nenhuma pasta temporária (TMPDIR, /tmp, /dev/shm, /var/tmp) o aceitou "
                           "(%1).\nO que ele diz dos pacotes vale só para esta execução: eles são "
                           "verificados de novo a cada partida.")
                .arg(semRegistro));
    return lib;
}

MarcaDeCarga MarcaDoPacote(const QString& arquivo) {
    return MarcaDeCarga(Chave(QFileInfo(arquivo)), Carimbo(arquivo).value_or(QString()));
}

QString PastaVereditos() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Dravik/pacotes");
}

QStringList BibliotecasDoEscopoGlobal() {
    // The program's scope as it was before its first package: packages are loaded to themselves
    // and add nothing to it, so a probe started again later is told the same.
    static const QStringList bibliotecas = [] {
        QStringList r;
        for (const std::string& b : escopo_global::Bibliotecas())
            r << QFile::decodeName(QByteArray::fromStdString(b));
        return r;
    }();
    return bibliotecas;
}

QFileInfoList ArquivosDePacote(const QString& pasta) {
    // Whatever bears a package's name is listed: a link to nowhere, a folder or a FIFO is a package
    // the user meant to install, and is said to be no loadable one.
    QFileInfoList arquivos = QDir(pasta).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
    arquivos.erase(std::remove_if(arquivos.begin(), arquivos.end(),
                                  [](const QFileInfo& f) {
                                      return !f.fileName().endsWith(SufixoPacote(), Qt::CaseInsensitive);
                                  }),
                   arquivos.end());
    std::sort(arquivos.begin(), arquivos.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return MenorNatural(a.fileName(), b.fileName());
    });
    return arquivos;
}

void DefinirTempoSondaPacotes(std::chrono::milliseconds tempo) {
    std::lock_guard<std::mutex> trava(mutexPacotes);
    tempoSonda = tempo;
}

void DefinirSondaPacotes(const QString& arquivo) {
    std::lock_guard<std::mutex> trava(mutexPacotes);
    sondaDefinida = arquivo;
    sondaAusente.clear();
    sondaAusenteDita = false;
    sondaSemRegistro.clear();
    sondaSemRegistroDita = false;
    Vereditos().clear();
    Instaveis().clear();
}

void DefinirAntesDaCargaDePacote(std::function<void(const QString&)> acao) {
    std::lock_guard<std::mutex> trava(mutexPacotes);
    antesDaCarga = std::move(acao);
}

void EsquecerVereditosDaExecucao() {
    std::lock_guard<std::mutex> trava(mutexPacotes);
    Vereditos().clear();
    Instaveis().clear();
    marcasPreparadas = false;
    confiarNosGuardados = true;
    MortesGuardadas().clear();
    porQueSemMarcas.clear();
    semMarcasDita = false;
    MarcaDeCarga::EsquecerMortes();
}
