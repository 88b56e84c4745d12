#include "PacotesCarregados.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSaveFile>
#include <QStandardPaths>

#include "ArquivoXml.h"
#include "Caminhos.h"
#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"
#include "OrdemNatural.h"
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
    bool carrega = false;
    QString motivo;    // why not
    bool lembrar = true; // false for a verdict on this run (no probe, too slow), not on the file
};

constexpr const char* kSonda = "dravik_sonda";
constexpr std::size_t kSondasJuntas = 4;
// A probe loads Qt and the package; a slow machine under load still answers well within this.
std::chrono::milliseconds tempoSonda{20000};

// The file as the loader would open it: device, inode, size, times. A package rewritten in place,
// even with its old modification time, has another change time.
std::optional<QString> Carimbo(const QString& arquivo) {
    struct stat s {};
    if (::stat(QFile::encodeName(arquivo).constData(), &s) != 0)
        return std::nullopt;
    return QStringLiteral("%1 %2 %3 %4.%5 %6.%7")
        .arg(static_cast<qulonglong>(s.st_dev))
        .arg(static_cast<qulonglong>(s.st_ino))
        .arg(static_cast<qlonglong>(s.st_size))
        .arg(static_cast<qlonglong>(s.st_mtim.tv_sec))
        .arg(static_cast<qlonglong>(s.st_mtim.tv_nsec))
        .arg(static_cast<qlonglong>(s.st_ctim.tv_sec))
        .arg(static_cast<qlonglong>(s.st_ctim.tv_nsec));
}

// The probe beside the running program, else in the program's folder.
QString ArquivoSonda() {
    const QString aqui =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).absolutePath() + u'/' +
        QLatin1String(kSonda);
    if (QFileInfo(aqui).isExecutable())
        return aqui;
    return PastaPrograma() + u'/' + QLatin1String(kSonda);
}

QString PastaVereditos() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
           QStringLiteral("/Dravik/pacotes");
}

// One file per package path: a changed package replaces its own entry.
QString ArquivoVeredito(const QString& chave) {
    return PastaVereditos() + u'/' +
           QString::fromLatin1(
               QCryptographicHash::hash(QFile::encodeName(chave), QCryptographicHash::Sha1).toHex());
}

// Entries of packages that are gone (a test's or a moved installation's) are dropped, once a run,
// when verdicts are written: only files named as this code names them, for the path they hold.
void PodarVereditos() {
    static bool podado = false;
    if (std::exchange(podado, true))
        return;
    const QDir pasta(PastaVereditos());
    for (const QFileInfo& e : pasta.entryInfoList(QDir::Files)) {
        QFile f(e.filePath());
        if (e.fileName().size() != 40 || !f.open(QIODevice::ReadOnly))
            continue;
        const QString chave = QString::fromUtf8(f.readLine(64 * 1024)).chopped(1);
        f.close();
        const QFileInfo pacote(chave);
        if (!chave.isEmpty() && QFileInfo(ArquivoVeredito(chave)).fileName() == e.fileName() &&
            !pacote.exists() && !pacote.isSymLink())
            QFile::remove(e.filePath());
    }
}

std::optional<Veredito> VereditoLembrado(const QString& chave, const QString& carimbo) {
    // Read as any file the program did not just write: what is no small regular file is no verdict.
    QByteArray bytes;
    if (!LerArquivoDocumento(ArquivoVeredito(chave), bytes, nullptr, 64 * 1024))
        return std::nullopt;
    const QStringList linhas = QString::fromUtf8(bytes).split(u'\n');
    if (linhas.size() < 4 || linhas[0] != chave || linhas[1] != carimbo)
        return std::nullopt;
    if (linhas[2] == QLatin1String("carrega"))
        return Veredito{true, {}};
    if (linhas[2] == QLatin1String("recusado"))
        return Veredito{false, linhas[3]};
    return std::nullopt;
}

void LembrarVeredito(const QString& chave, const QString& carimbo, const Veredito& v) {
    if (!v.lembrar || !QDir().mkpath(PastaVereditos()))
        return;
    PodarVereditos();
    QSaveFile f(ArquivoVeredito(chave));
    if (!f.open(QIODevice::WriteOnly))
        return;
    QString motivo = v.motivo;
    motivo.replace(u'\n', u' ');
    f.write(QStringList{chave, carimbo, QLatin1String(v.carrega ? "carrega" : "recusado"), motivo}
                .join(u'\n')
                .toUtf8() +
            '\n');
    f.commit();
}

// What the probe's exit says.
Veredito VereditoDaSaida(int estado, const QByteArray& saida) {
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
        return {true, {}};
    const QString dito = QString::fromUtf8(saida).trimmed();
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 1 && !dito.isEmpty())
        return {false, QStringLiteral("o carregador o recusa: %1").arg(dito)};
    if (WIFSIGNALED(estado))
        return {false, QStringLiteral("o pacote derruba quem o carrega (sinal %1)").arg(WTERMSIG(estado))};
    return {false, QStringLiteral("o pacote derruba quem o carrega (código %1)").arg(WEXITSTATUS(estado))};
}

// Each file loaded by the probe in a child process, a few at a time, each given a bounded time.
std::vector<Veredito> Sondar(const QStringList& arquivos) {
    std::vector<Veredito> vereditos(static_cast<std::size_t>(arquivos.size()));
    const QByteArray sonda = QFile::encodeName(ArquivoSonda());
    std::vector<std::string> exportacoes;
    for (const char* n :
         {contrato_equip::kGetModuleVersion, contrato_equip::kGetEquipVersion, contrato_equip::kConfigSize,
          contrato_equip::kGetDefaults, contrato_equip::kEditConfigs, contrato_equip::kChangeVersion,
          contrato_interface::kCreateInterface, contrato_interface::kDestroyInterface,
          contrato_interface::kShowConfigDialog, contrato_interface::kShowAddressDialog,
          contrato_interface::kGetInterfaceVersion, contrato_interface::kGetInterfaceDescription,
          contrato_interface::kGetDefaultConfigs, contrato_interface::kFormatAddress,
          contrato_modulo::kModuleInfo, contrato_modulo::kWriteDefaultValues,
          contrato_modulo::kCreatePropertyEditor, contrato_modulo::kCreateMainEditor,
          contrato_modulo::kCreateDebugForm, contrato_modulo::kBlockIsForced, contrato_modulo::kPrecompile,
          contrato_modulo::kCompile, contrato_modulo::kCheckBlock})
        exportacoes.emplace_back(n);
    struct Filho {
        std::size_t indice;
        pid_t pid;
        int leitura;
        std::chrono::steady_clock::time_point prazo;
        QByteArray saida;
    };
    std::vector<Filho> filhos;
    std::size_t proximo = 0;
    const auto naoIniciada = [&sonda](const char* porque) {
        return Veredito{false,
                        QStringLiteral("o verificador de pacotes %1 não pôde ser iniciado: %2")
                            .arg(QFile::decodeName(sonda), QString::fromLocal8Bit(porque)),
                        false};
    };
    const auto ler = [](Filho& f) {
        char bloco[512];
        for (ssize_t n; f.saida.size() < 4096 && (n = ::read(f.leitura, bloco, sizeof bloco)) > 0;)
            f.saida.append(bloco, n);
    };
    while (proximo < vereditos.size() || !filhos.empty()) {
        while (filhos.size() < kSondasJuntas && proximo < vereditos.size()) {
            const std::size_t i = proximo++;
            const QByteArray arquivo = QFile::encodeName(arquivos[static_cast<qsizetype>(i)]);
            int tubo[2];
            if (::pipe2(tubo, O_CLOEXEC | O_NONBLOCK) != 0) {
                vereditos[i] = naoIniciada(std::strerror(errno));
                continue;
            }
            std::vector<char*> argv{const_cast<char*>(sonda.constData()), const_cast<char*>(arquivo.constData())};
            for (std::string& e : exportacoes)
                argv.push_back(e.data());
            argv.push_back(nullptr);
            posix_spawn_file_actions_t acoes;
            posix_spawn_file_actions_init(&acoes);
            posix_spawn_file_actions_addopen(&acoes, 0, "/dev/null", O_RDONLY, 0);
            posix_spawn_file_actions_adddup2(&acoes, tubo[1], 1);
            // What a crash makes the sanitizers or the loader say is not the program's output.
            posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
            pid_t pid = -1;
            const int r = ::posix_spawn(&pid, sonda.constData(), &acoes, nullptr, argv.data(), environ);
            posix_spawn_file_actions_destroy(&acoes);
            ::close(tubo[1]);
            if (r != 0) {
                ::close(tubo[0]);
                vereditos[i] = naoIniciada(std::strerror(r));
                continue;
            }
            filhos.push_back({i, pid, tubo[0], std::chrono::steady_clock::now() + tempoSonda, {}});
        }
        for (auto it = filhos.begin(); it != filhos.end();) {
            ler(*it);
            int estado = 0;
            pid_t fim = ::waitpid(it->pid, &estado, WNOHANG);
            if (fim == 0 && std::chrono::steady_clock::now() >= it->prazo) {
                ::kill(it->pid, SIGKILL);
                ::waitpid(it->pid, &estado, 0);
                vereditos[it->indice] = {
                    false, QStringLiteral("o pacote não carregou em %1 ms").arg(tempoSonda.count()), false};
            } else if (fim == it->pid) {
                ler(*it);
                vereditos[it->indice] = VereditoDaSaida(estado, it->saida);
            } else if (fim < 0) {
                vereditos[it->indice] = naoIniciada(std::strerror(errno));
            } else {
                ++it;
                continue;
            }
            ::close(it->leitura);
            it = filhos.erase(it);
        }
        if (!filhos.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return vereditos;
}

// Verdicts of this run, by path and stamp: a package asked again is not read or probed again.
std::map<std::pair<QString, QString>, Veredito>& Vereditos() {
    static auto* vereditos = new std::map<std::pair<QString, QString>, Veredito>;
    return *vereditos;
}

QString Chave(const QFileInfo& info) {
    return info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
}

// The probe's verdict on `arquivo`. One not known yet is asked of the probe together with every
// package of its folder not known yet: the registries load a folder one package after the other,
// and probes run side by side. Called under mutexPacotes.
Veredito VereditoDe(const QString& arquivo) {
    const QFileInfo info(arquivo);
    const QString chave = Chave(info);
    const std::optional<QString> carimbo = Carimbo(arquivo);
    if (!carimbo)
        return {false, QStringLiteral("o arquivo não pode ser lido"), false};
    // The probe is part of what is judged: another probe judges again.
    const QString comSonda = *carimbo + u' ' + Carimbo(ArquivoSonda()).value_or(QString());
    auto& vereditos = Vereditos();
    const auto conhecido = [&vereditos](const QString& c, const QString& k) -> std::optional<Veredito> {
        if (auto i = vereditos.find({c, k}); i != vereditos.end())
            return i->second;
        if (auto v = VereditoLembrado(c, k)) {
            vereditos[{c, k}] = *v;
            return v;
        }
        return std::nullopt;
    };
    if (auto v = conhecido(chave, comSonda))
        return *v;
    struct Pedido {
        QString arquivo, chave, carimbo;
    };
    std::vector<Pedido> pedidos{{arquivo, chave, comSonda}};
    std::set<QString> vistos{chave};
    for (const QFileInfo& outro : ArquivosDePacote(info.absolutePath())) {
        const QString c = Chave(outro);
        const std::optional<QString> k = Carimbo(outro.filePath());
        if (!k || !vistos.insert(c).second || Pacotes().count(c) != 0 ||
            !DefeitoDoPacote(outro.filePath()).isEmpty())
            continue;
        const QString ks = *k + u' ' + Carimbo(ArquivoSonda()).value_or(QString());
        if (!conhecido(c, ks))
            pedidos.push_back({outro.filePath(), c, ks});
    }
    QStringList arquivos;
    for (const Pedido& p : pedidos)
        arquivos << p.arquivo;
    const std::vector<Veredito> novos = Sondar(arquivos);
    for (std::size_t i = 0; i < pedidos.size(); ++i) {
        vereditos[{pedidos[i].chave, pedidos[i].carimbo}] = novos[i];
        LembrarVeredito(pedidos[i].chave, pedidos[i].carimbo, novos[i]);
    }
    return novos.front();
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
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(f.errorString());
    // Read once, whole: the headers and the tables they lead to are judged on the same bytes.
    constexpr qint64 kMaiorPacote = qint64{1} << 30;
    const qint64 tamanho = f.size();
    if (tamanho > kMaiorPacote)
        return QStringLiteral("o arquivo é grande demais para um pacote (%1 bytes)").arg(tamanho);
    const QByteArray bytes = f.read(tamanho);
    if (bytes.size() != tamanho)
        return QStringLiteral("o arquivo não pode ser lido: %1").arg(f.errorString());
    const auto total = static_cast<std::uint64_t>(bytes.size());
    Cabecalho c{};
    const auto lidos = static_cast<qint64>(std::min<std::uint64_t>(total, sizeof c));
    std::memcpy(&c, bytes.constData(), static_cast<std::size_t>(lidos));
    if (total == 0)
        return QStringLiteral("o arquivo está vazio");
    if (lidos < SELFMAG || std::memcmp(c.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("não é um arquivo ELF");
    if (lidos != static_cast<qint64>(sizeof c))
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
    std::memcpy(segmentos.data(), bytes.constData() + c.e_phoff, bytesSegmentos);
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
    return DefeitoDasTabelas(bytes);
}

QLibrary* CarregarPacote(const QString& arquivo, QString* erro) {
    const QFileInfo info(arquivo);
    const QString chave = Chave(info);
    std::lock_guard<std::mutex> trava(mutexPacotes);
    auto& pacotes = Pacotes();
    if (auto i = pacotes.find(chave); i != pacotes.end())
        return i->second.get();
    if (const QString defeito = DefeitoDoPacote(arquivo); !defeito.isEmpty()) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(info.fileName(), defeito);
        return nullptr;
    }
    if (const Veredito v = VereditoDe(arquivo); !v.carrega) {
        if (erro)
            *erro = QStringLiteral("%1: %2").arg(info.fileName(), v.motivo);
        return nullptr;
    }
    auto lib = std::make_unique<QLibrary>(arquivo);
    if (!lib->load()) {
        if (erro)
            *erro = lib->errorString();
        return nullptr;
    }
    return pacotes.emplace(chave, std::move(lib)).first->second.get();
}

QFileInfoList ArquivosDePacote(const QString& pasta) {
    // A link to nowhere is listed too: it is a package the user installed, damaged, and is said so.
    QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files | QDir::System, QDir::NoSort);
    arquivos.erase(std::remove_if(arquivos.begin(), arquivos.end(),
                                  [](const QFileInfo& f) {
                                      return !(f.isFile() || f.isSymLink()) ||
                                             !f.fileName().endsWith(SufixoPacote(), Qt::CaseInsensitive);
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
