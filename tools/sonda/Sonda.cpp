// The program's package probe. Before the program loads a package, this loads it in a process of
// its own as the program will (kept to itself, every symbol bound at once, as the program binds
// it) and runs what the program runs of it: its initialisers, the exports the program calls while
// it starts and, as the program's end does, its finalisers.
// A package whose tables or code are garbage kills that process, not the program.
//
//   dravik_sonda --servidor
// Reads lines from standard input. First "escopo [<percent-encoded path>...]": the libraries of the
// program's global scope, in its order, which the server puts in its own, in that order, before any
// worker, so that a package's symbol is found here where the program finds it, and nowhere else:
// the probe itself is linked only with what the program maps. Then requests "<index> <time-out in ms>
// <percent-encoded path>", one a line, each answered on standard output, in the order they end, with a line
// "<index> incompleto" when the log of its load cannot be known whole (the package took the loader's
// log away, left threads of its own running, or its process ended before the log was closed: the
// verdict holds for this run only), a line "<index> arquivos <path>..." when its load
// rested on files (where a library the loader looked for would be found: each name it tried that
// is there, or the first missing folder on that name's way; the cache it asked, each object the
// load brought: percent-encoded bytes), then a line "<index> <verdict>":
//   carrega            the package loads, its exports answered and its finalisers ran
//   recusa <text>      the loader refused it, with its reason
//   sinal <n>          it killed the process with that signal
//   codigo <n>         it ended the process, with that code
//   descritores        it closed or replaced descriptors it did not open (the process's own)
//   escreve            it wrote into descriptors it did not open
//   fecha sinal <n>    its finalisers, run as the program's end runs them, killed the process
//   fecha codigo <n>   ... or ended it, with that code
//   tempo              it did not end within its time
//   fecha tempo        ... its finalisers did not
//   erro <text>        no process could be made for it
// The server's first line is "pronto", once it runs: a probe that ends before it could not start.
// Where no file for the loader's log can be made, the next line says so, "registro ausente <text>":
// no verdict then rests on a known log.
// The path "?escopo" (no package path is encoded so) asks a worker for the libraries of its global
// scope: "escopo [<path>...]".
// Requests are probed by worker processes forked from this one, which has already mapped the
// program's global scope, two at once. A worker probes one package after another, as the
// program loads them all into one process: a fork and an end for every package would cost more
// than the probes. Only "carrega" with the whole log of its load is taken from a worker that
// probed others before; any other verdict there, or its death, may be the work of an earlier
// package, so the package is probed again first in a fresh worker, and only what a fresh worker
// says of it counts. A time-out is said as it is: its package is not held up twice. A worker whose
// package searched for a library or brought one, took the loader's log away, left threads running,
// or whose log says the loader worked between two requests probes no other. A package that ends its
// process, even with 0, ends the program too, and is refused. The end of standard input ends the
// server and every worker.

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/auxv.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QString>

#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"
#include "EscopoGlobal.h"
#include "ExportsDePartida.h"
#include "MotivoSistema.h"

namespace {

using Relogio = std::chrono::steady_clock;

// Version texts the program shows: bounded reads of a static text.
void LerTexto(const char* texto) {
    if (texto != nullptr)
        (void)::strnlen(texto, 4096);
}

// The objects the server had mapped before it made its first worker: the libraries every package
// shares with the program (Qt, the C library ...). A package's own libraries are the others.
std::set<const link_map*> mapeadosNoServidor;

void AnotarMapeadosNoServidor() {
    for (const link_map* m = _r_debug.r_map; m != nullptr; m = m->l_next)
        mapeadosNoServidor.insert(m);
}

// The object's own name (DT_SONAME) and the names it needs (DT_NEEDED), from its dynamic section.
struct NomesDinamicos {
    std::string proprio;
    std::vector<std::string> precisa;
};

NomesDinamicos Nomes(const link_map* m) {
    NomesDinamicos r;
    if (m->l_ld == nullptr)
        return r;
    ElfW(Addr) tabela = 0;
    for (const ElfW(Dyn)* d = m->l_ld; d->d_tag != DT_NULL; ++d)
        if (d->d_tag == DT_STRTAB)
            tabela = d->d_un.d_ptr;
    if (tabela == 0)
        return r;
    // The loader relocates the entries of a writable dynamic section in place, not those of a
    // read-only one: an address below the object's base is still relative to it.
    if (tabela < m->l_addr)
        tabela += m->l_addr;
    const char* textos = reinterpret_cast<const char*>(tabela);
    for (const ElfW(Dyn)* d = m->l_ld; d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_SONAME)
            r.proprio = textos + d->d_un.d_val;
        else if (d->d_tag == DT_NEEDED)
            r.precisa.emplace_back(textos + d->d_un.d_val);
    }
    return r;
}

std::string Codificar(const std::string& s) {
    static const char kHexa[] = "0123456789ABCDEF";
    std::string r;
    for (const unsigned char c : s) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
            c == '.' || c == '_' || c == '-') {
            r.push_back(static_cast<char>(c));
        } else {
            r.push_back('%');
            r.push_back(kHexa[c >> 4]);
            r.push_back(kHexa[c & 15]);
        }
    }
    return r;
}

template <typename Fn> Fn Exportacao(void* pacote, const char* nome) {
    return reinterpret_cast<Fn>(::dlsym(pacote, nome));
}

// The object a needed name stands for among `objetos`: the one of that DT_SONAME, or of that file
// name, as the loader matches it; the first, as the loader takes it.
const link_map* Objeto(const std::vector<std::pair<const link_map*, NomesDinamicos>>& objetos,
                       const std::string& nome) {
    for (const auto& [m, nomes] : objetos) {
        const std::string arquivo = m->l_name != nullptr ? m->l_name : "";
        const std::size_t barra = arquivo.rfind('/');
        if (nomes.proprio == nome || arquivo == nome ||
            (barra != std::string::npos && arquivo.compare(barra + 1, std::string::npos, nome) == 0))
            return m;
    }
    return nullptr;
}

// The finalisers of one object as the loader runs them at the end: its DT_FINI_ARRAY from the last
// entry to the first, then its DT_FINI. The first entries of a C++ object's array run the
// destructors of its statics (__cxa_finalize of its own).
#if defined(__clang__)
__attribute__((no_sanitize("function")))
#endif
void Finalizar(const link_map* m) {
    using Funcao = void (*)();
    std::uintptr_t vetor = 0, fim = 0;
    std::size_t tamanho = 0;
    for (const ElfW(Dyn)* d = m->l_ld; d != nullptr && d->d_tag != DT_NULL; ++d) {
        if (d->d_tag == DT_FINI_ARRAY)
            vetor = escopo_global::Endereco(m, d->d_un.d_ptr);
        else if (d->d_tag == DT_FINI_ARRAYSZ)
            tamanho = d->d_un.d_val;
        else if (d->d_tag == DT_FINI)
            fim = escopo_global::Endereco(m, d->d_un.d_ptr);
    }
    if (vetor != 0)
        for (std::size_t i = tamanho / sizeof(Funcao); i-- > 0;)
            reinterpret_cast<const Funcao*>(vetor)[i]();
    if (fim != 0)
        reinterpret_cast<Funcao>(fim)();
}

// The objects the package's load brought in after `antes` (the package and the libraries of its
// own it mapped) in the order the loader runs their finalisers at the end: each object's before
// those of the libraries it needs; what its initialisers loaded on their own last, the latest first.
std::vector<const link_map*> OrdemDoFim(const link_map* antes, void* pacote) {
    link_map* raiz = nullptr;
    if (antes == nullptr || ::dlinfo(pacote, RTLD_DI_LINKMAP, &raiz) != 0 || raiz == nullptr)
        return {};
    std::vector<std::pair<const link_map*, NomesDinamicos>> novos;
    for (const link_map* m = antes->l_next; m != nullptr; m = m->l_next)
        novos.emplace_back(m, Nomes(m));
    // A library of the program's, asked for as a package (the About box's), ends with the program:
    // it is none of the package's to end here.
    if (std::none_of(novos.begin(), novos.end(), [raiz](const auto& n) { return n.first == raiz; }))
        return {};
    // Depth first from the package: an object after all it needs, the reverse of that at the end.
    std::vector<const link_map*> ordem;
    std::set<const link_map*> vistos;
    const auto Visitar = [&](const auto& visitar, const link_map* m) -> void {
        if (!vistos.insert(m).second)
            return;
        for (const auto& [o, nomes] : novos)
            if (o == m)
                for (const std::string& nome : nomes.precisa)
                    if (const link_map* d = Objeto(novos, nome))
                        visitar(visitar, d);
        ordem.push_back(m);
    };
    Visitar(Visitar, raiz);
    std::reverse(ordem.begin(), ordem.end());
    for (auto i = novos.rbegin(); i != novos.rend(); ++i)
        if (vistos.count(i->first) == 0)
            ordem.push_back(i->first);
    return ordem;
}

// The worker's own descriptors: its requests, its answers and the loader's log (where the loader
// opened it at the start), at the top of what a package may use; the worker's limit of descriptors is
// put below them, so that no open of a package's lands there and no loop of its over "every
// descriptor" reaches them. -1 where there is none.
int canalPedidos = -1;
int canalRespostas = -1;
int registroDoCarregador = -1;
// The highest of those numbers (the log's), or -1 where the descriptors are too few to keep them
// apart: then they are wherever their pipes were made.
int topo = -1;

// A worker ends with this when its answer can no longer be written: the package closed or replaced
// the descriptor it goes to.
constexpr int kSemCanal = 125;

// What the worker writes, with the request's word, into a page it shares with the server alone, before
// it ends with kSemCanal: an end with that code and without those words is the package's own (a
// package may close or take over every descriptor, not the worker's memory the server reads).
constexpr char kSemCanalNoAviso[] = "sem canal ";
constexpr std::size_t kTamanhoAviso = 64;
char linhaSemCanal[kTamanhoAviso];
std::size_t tamanhoSemCanal = 0;
char* aviso = nullptr; // the worker's page shared with the server

// Writes a whole line from a worker, or ends it: its answers cannot go anywhere any more.
void EscreverLinha(int canal, const std::string& linha) {
    for (std::size_t feito = 0; feito < linha.size();) {
        const ssize_t n = ::write(canal, linha.data() + feito, linha.size() - feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (aviso != nullptr)
                std::memcpy(aviso, linhaSemCanal, tamanhoSemCanal);
            ::_exit(kSemCanal);
        }
        feito += static_cast<std::size_t>(n);
    }
}

// One export of the start code called as the program calls it, with the program's own argument
// types; `versao` and `tamanho` carry a controller model's answers on to the next call, as the
// program asks them in turn when a project of the model opens.
void ChamarNaPartida(void* pacote, std::string_view nome, int& versao, int& tamanho) {
    if (nome == contrato_modulo::kModuleInfo) {
        if (auto f = Exportacao<FnModuleInfo>(pacote, contrato_modulo::kModuleInfo)) {
            QString id, descricao;
            int flags = 0;
            f(&id, &descricao, &flags);
        }
    } else if (nome == contrato_modulo::kGetModuleVersion ||
               nome == contrato_interface::kGetInterfaceVersion ||
               nome == contrato_interface::kGetInterfaceDescription || nome == "_GetCompilerVersion" ||
               nome == "_GetLinkerVersion") {
        if (auto f = Exportacao<FnGetInterfaceVersion>(pacote, nome.data()))
            LerTexto(f());
    } else if (nome == contrato_interface::kGetDefaultConfigs) {
        if (auto f = Exportacao<FnGetDefaultConfigs>(pacote, contrato_interface::kGetDefaultConfigs)) {
            int n = 0;
            std::free(f(&n));
        }
    } else if (nome == contrato_interface::kFormatAddress) {
        if (auto f = Exportacao<FnFormatAddress>(pacote, contrato_interface::kFormatAddress))
            LerTexto(f(1));
    } else if (nome == contrato_equip::kGetEquipVersion) {
        if (auto f = Exportacao<FnGetEquipVersion>(pacote, contrato_equip::kGetEquipVersion))
            versao = f();
    } else if (nome == contrato_equip::kConfigSize) {
        int n = 0;
        if (auto f = Exportacao<FnConfigSize>(pacote, contrato_equip::kConfigSize);
            f && versao > 0 && f(static_cast<unsigned>(versao), &n) == contrato_equip::kOk && n > 0 &&
            n <= (1 << 20))
            tamanho = n;
    } else if (nome == contrato_equip::kGetDefaults) {
        if (auto f = Exportacao<FnGetDefaults>(pacote, contrato_equip::kGetDefaults); f && tamanho > 0) {
            std::vector<std::uint8_t> bloco(static_cast<std::size_t>(tamanho));
            (void)f(versao, bloco.data(), tamanho);
        }
    }
}

// The package loaded as the program loads it, the exports the program calls at its start and in
// the About box, with the program's own argument types, and its finalisers, as the program's end
// runs them: "carrega", or the loader's refusal. A package kept loaded stays, as in the program,
// ended as at the program's end. Before its finalisers run, the worker says so ("<nonce> fecha"): an
// end of the process from there on is the package's end at the program's close.
std::string Experimentar(const char* arquivo, const std::string& nonce) {
    const link_map* antes = _r_debug.r_map;
    while (antes != nullptr && antes->l_next != nullptr)
        antes = antes->l_next;
    void* pacote = ::dlopen(arquivo, RTLD_NOW | RTLD_LOCAL);
    if (pacote == nullptr) {
        const char* erro = ::dlerror();
        const std::string texto = erro != nullptr ? erro : "o carregador recusou o pacote";
        return "recusa " + texto.substr(0, 2048);
    }
    // What the program calls as the package's start code, in the order it calls it.
    int versao = 0, tamanho = 0;
    for (const char* nome : exports_partida::kNomes)
        ChamarNaPartida(pacote, nome, versao, tamanho);
    // Its end here, in this worker: a fork for each package's would cost about as much as its probe.
    // The objects its load brought, the package aside, are named with the verdict: those the
    // loader found by a name it searched are in its log already, one opened by its path is not.
    const std::vector<const link_map*> ordem = OrdemDoFim(antes, pacote);
    std::string veredito = "carrega";
    for (const link_map* m : ordem)
        if (m->l_name != nullptr && m->l_name[0] == '/' && std::strcmp(m->l_name, arquivo) != 0)
            veredito += ' ' + Codificar(m->l_name);
    EscreverLinha(canalRespostas, nonce + " fecha\n");
    for (const link_map* m : ordem)
        Finalizar(m);
    return veredito;
}

std::string Decodificar(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            r.push_back(static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16)));
            i += 2;
        } else {
            r.push_back(s[i]);
        }
    }
    return r;
}

// One line; line breaks inside it are spaces.
std::string Linha(std::string texto) {
    for (char& c : texto)
        if (c == '\n' || c == '\r')
            c = ' ';
    texto.push_back('\n');
    return texto;
}

// Lines read from a descriptor as they come.
struct Leitor {
    enum class Lido { Dados, Nada, Fim };
    int canal = -1;
    std::string lido;
    // Fim at the end of what it gives (or an error); Nada when nothing is there yet (a descriptor
    // that does not block).
    Lido Ler() {
        char bloco[4096];
        for (;;) {
            const ssize_t n = ::read(canal, bloco, sizeof bloco);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return Lido::Nada;
            if (n <= 0)
                return Lido::Fim;
            lido.append(bloco, static_cast<std::size_t>(n));
            return Lido::Dados;
        }
    }
    bool Proxima(std::string& linha) {
        const std::size_t fim = lido.find('\n');
        if (fim == std::string::npos)
            return false;
        linha = lido.substr(0, fim);
        lido.erase(0, fim + 1);
        return true;
    }
};
using Lido = Leitor::Lido;

// The worker's marks around each request in its loader's log, followed by the request's own random
// word: what lies between them is the log of that request's load, whenever the server happens to
// read it. A package cannot write them, not knowing the word.
constexpr char kInicioDoRegistro[] = "dravik_sonda inicio ";
constexpr char kFimDoRegistro[] = "dravik_sonda fim ";

// The pipe the worker was given for the log, as it was given.
struct stat registroDado {};

// The log is still the pipe the worker was given: a package that closed it, or put another file in
// its place, took lines away from it. Safe in a signal handler.
bool RegistroIntacto() {
    struct stat agora {};
    return registroDoCarregador >= 0 && ::fstat(registroDoCarregador, &agora) == 0 &&
           agora.st_dev == registroDado.st_dev && agora.st_ino == registroDado.st_ino;
}

bool Marcar(const std::string& linha) {
    for (std::size_t feito = 0; feito < linha.size();) {
        const ssize_t n = ::write(registroDoCarregador, linha.data() + feito, linha.size() - feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        feito += static_cast<std::size_t>(n);
    }
    return true;
}

// What the handler of a fatal signal writes, made before the request runs: the request's end mark,
// while a request whose log was whole at its start runs.
volatile sig_atomic_t emPedido = 0;
char linhaDoFim[64];
std::size_t tamanhoDoFim = 0;

// A fatal signal while a package runs: the log, while it is still the worker's, is whole up to
// here, and its end mark says so; then the signal takes its course (its action is the default one
// again, and it is delivered once the handler returns).
void AoMorrer(int sinal) {
    if (emPedido != 0 && RegistroIntacto())
        (void)!::write(registroDoCarregador, linhaDoFim, tamanhoDoFim);
    ::raise(sinal);
}

void InstalarAoMorrer() {
    // A stack of its own: a package that overflows its stack dies by it too.
    static std::array<char, 1 << 16> pilha;
    stack_t outra{};
    outra.ss_sp = pilha.data();
    outra.ss_size = pilha.size();
    ::sigaltstack(&outra, nullptr);
    struct sigaction acao {};
    acao.sa_handler = AoMorrer;
    acao.sa_flags = SA_RESETHAND | SA_ONSTACK;
    ::sigemptyset(&acao.sa_mask);
    for (const int sinal : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS})
        ::sigaction(sinal, &acao, nullptr);
}

// Standard input, output and error on /dev/null again: what one package did with them is not the
// next one's.
void DescritoresPadrao() {
    const int nada = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nada < 0)
        return;
    for (int f = 0; f <= 2; ++f)
        if (f != nada)
            ::dup2(nada, f);
    if (nada > 2)
        ::close(nada);
}

// Descriptors standing where the program holds its own when it loads a package (its display, its
// files, its probe's socket): the lowest ones a worker has open, two pipes, each end a file of its
// own. A package may close, replace or write to none of them.
class Sentinelas {
public:
    enum class Estado { Intactas, Fechadas, Escritas };
    bool Criar() {
        int a[2], b[2];
        if (::pipe2(a, O_CLOEXEC | O_NONBLOCK) != 0)
            return false;
        if (::pipe2(b, O_CLOEXEC | O_NONBLOCK) != 0) {
            ::close(a[0]);
            ::close(a[1]);
            return false;
        }
        fd_ = {a[0], a[1], b[0], b[1]};
        for (std::size_t i = 0; i < fd_.size(); ++i)
            if (::fstat(fd_[i], &st_[i]) != 0)
                return false;
        return true;
    }
    Estado Ver() const {
        for (std::size_t i = 0; i < fd_.size(); ++i) {
            struct stat agora {};
            if (::fstat(fd_[i], &agora) != 0 || agora.st_dev != st_[i].st_dev ||
                agora.st_ino != st_[i].st_ino)
                return Estado::Fechadas;
        }
        for (const int leitura : {fd_[0], fd_[2]}) {
            pollfd p{leitura, POLLIN, 0};
            if (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0)
                return Estado::Escritas;
        }
        return Estado::Intactas;
    }

private:
    std::array<int, 4> fd_{-1, -1, -1, -1};
    std::array<struct stat, 4> st_{};
};

// The threads of this process, or -1 when the system cannot tell.
int Fios() {
    DIR* pasta = ::opendir("/proc/self/task");
    if (pasta == nullptr)
        return -1;
    int n = 0;
    while (const dirent* e = ::readdir(pasta))
        if (e->d_name[0] != '.')
            ++n;
    ::closedir(pasta);
    return n;
}

bool Carrega(const std::string& veredito) {
    return veredito == "carrega" || veredito.rfind("carrega ", 0) == 0;
}

// A worker: reads requests "<nonce> <percent-encoded path>", one a line, and answers each with its
// verdict, one a line, after "<nonce> incompleto" when the log of its load is not known whole. The
// package's own output is not the answer: it has its own channel. The worker ends with _exit: each
// package's finalisers ran already, after its probe, and no leak check.
[[noreturn]] void Trabalhar() {
    if (registroDoCarregador >= 0 && ::fstat(registroDoCarregador, &registroDado) != 0)
        registroDoCarregador = -1;
    InstalarAoMorrer();
    Sentinelas sentinelas;
    const bool vigiadas = sentinelas.Criar();
    Leitor entrada{canalPedidos, {}};
    for (;;) {
        std::string linha;
        while (!entrada.Proxima(linha))
            if (entrada.Ler() != Lido::Dados)
                ::_exit(0);
        const std::size_t espaco = linha.find(' ');
        if (espaco == std::string::npos)
            continue;
        const std::string nonce = linha.substr(0, espaco), caminho = linha.substr(espaco + 1);
        const std::string fim = kFimDoRegistro + nonce + '\n';
        tamanhoDoFim = std::min(fim.size(), sizeof linhaDoFim);
        std::memcpy(linhaDoFim, fim.data(), tamanhoDoFim);
        const std::string semCanal = kSemCanalNoAviso + nonce;
        tamanhoSemCanal = std::min(semCanal.size(), sizeof linhaSemCanal);
        std::memcpy(linhaSemCanal, semCanal.data(), tamanhoSemCanal);
        DescritoresPadrao();
        const int fiosAntes = Fios();
        bool inteiro = RegistroIntacto() && Marcar(kInicioDoRegistro + nonce + '\n');
        emPedido = inteiro ? 1 : 0;
        std::string resposta;
        if (caminho == "?escopo") {
            resposta = "escopo";
            for (const std::string& biblioteca : escopo_global::Bibliotecas())
                resposta += ' ' + Codificar(biblioteca);
        } else {
            const std::string arquivo = Decodificar(caminho);
            // The loader hands back a file it holds (by path or by file, a dependency too) without
            // reading it again: a package rewritten since is no package this process can judge. A
            // library of the program's global scope (its own, as the About box asks them) is held by
            // the program too, since its start: its exports are judged on what both hold.
            bool doPrograma = true;
            if (void* carregado = ::dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD)) {
                link_map* m = nullptr;
                doPrograma =
                    ::dlinfo(carregado, RTLD_DI_LINKMAP, &m) == 0 && mapeadosNoServidor.count(m) != 0;
                ::dlclose(carregado);
            }
            resposta = doPrograma ? Experimentar(arquivo.c_str(), nonce)
                                  : "recusa o pacote já estava carregado neste processo";
            // In the program, what stands for the sentinels is the program's own.
            if (vigiadas && Carrega(resposta)) {
                const Sentinelas::Estado e = sentinelas.Ver();
                if (e == Sentinelas::Estado::Fechadas)
                    resposta = "descritores";
                else if (e == Sentinelas::Estado::Escritas)
                    resposta = "escreve";
            }
        }
        emPedido = 0;
        // Checked once the load and its end are over: a log taken away meanwhile and put back
        // unseen is past knowing, as any code of the package's that lies is. Threads of the
        // package's still running may load more later, where no request's marks hold it.
        const int fios = Fios();
        inteiro = inteiro && !(fiosAntes >= 0 && fios > fiosAntes) && RegistroIntacto() && Marcar(fim);
        if (!inteiro)
            EscreverLinha(canalRespostas, nonce + " incompleto\n");
        EscreverLinha(canalRespostas, nonce + ' ' + Linha(resposta));
    }
}

#ifdef DRAVIK_SONDA_ATRASO
void Atrasar() {
    timespec t{0, DRAVIK_SONDA_ATRASO * 1000000L};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}
#endif

struct Pedido {
    std::string indice;
    int ms = 0;
    std::string caminho;  // percent-encoded
    bool sozinho = false; // to a fresh worker only: another package may have killed the last one
};

// The file a line of the loader's log (LD_DEBUG=libs) names, when it is one a load rests on: a name
// it tries for a library, the cache it asks, an object whose initialisers it calls.
std::string ArquivoDoRegistro(const std::string& linha) {
    for (const char* marca : {":\t  trying file=", ":\t search cache=", ":\tcalling init: "})
        if (const std::size_t em = linha.find(marca); em != std::string::npos)
            return linha.substr(em + std::strlen(marca));
    return {};
}

// Whether the loader wrote that line: it begins each of its own with its process's number, a colon
// and a tab. What such a line names (a folder called like a mark) is the loader's word, never a mark.
bool LinhaDoCarregador(const std::string& linha) {
    std::size_t i = linha.find_first_not_of(' ');
    const std::size_t digitos = i;
    while (i < linha.size() && linha[i] >= '0' && linha[i] <= '9')
        ++i;
    return i != digitos && i != std::string::npos && linha.compare(i, 2, ":\t") == 0;
}

// Whether a line of the log says the loader looked for, mapped, started or ended a library.
bool ObraDoCarregador(const std::string& linha) {
    for (const char* marca : {":\tfind library=", ":\t  trying file=", ":\t search cache=",
                              ":\tcalling init: ", ":\tcalling fini: "})
        if (linha.find(marca) != std::string::npos)
            return true;
    return false;
}

// Where a file turning up would be found by that name: the name itself when its folder is there,
// else the first folder on its way that is missing. The loader tries no more names in a folder it
// found missing, so that folder, made later, may hold any of them; a folder that is there is no
// library, and what else comes and goes in it is none of the package's.
std::string OndeApareceria(const std::string& arquivo) {
    struct stat s {};
    if (arquivo.empty() || arquivo[0] != '/' || ::stat(arquivo.c_str(), &s) == 0 || errno != ENOENT)
        return arquivo;
    std::string faltando = arquivo;
    for (std::string pasta = arquivo;;) {
        const std::size_t barra = pasta.rfind('/');
        if (barra == 0 || barra == std::string::npos)
            return faltando;
        pasta.resize(barra);
        if (::stat(pasta.c_str(), &s) == 0 || errno != ENOENT)
            return faltando;
        faltando = pasta;
    }
}

// A request's own word, which only the server and the worker know.
std::string NovoNonce() {
    std::uint64_t bytes = 0;
    if (::getrandom(&bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
        bytes ^=
            static_cast<std::uint64_t>(Relogio::now().time_since_epoch().count()) * 0x9E3779B97F4A7C15ULL;
    char texto[17];
    std::snprintf(texto, sizeof texto, "%016llx", static_cast<unsigned long long>(bytes));
    return texto;
}
struct Trabalhador {
    pid_t pid = -1;
    int pedidos = -1;
    int fim = -1; // readable once the worker has ended
    Leitor respostas;
    Leitor registro; // the loader's log of the worker, with the worker's marks around each request
    int experimentados = 0;
    bool ocupado = false;
    bool fechando = false; // the package it is on is at its finalisers
    Pedido atual;
    std::string nonce; // the word of the request it is on
    Relogio::time_point prazo;
    // What the load of the package it is on rests on, as the loader said it, once each and in order.
    std::vector<std::string> arquivos;
    std::set<std::string> anotados;
    // Where its log stands: between the marks of the request it is on; past that request's end
    // mark; said by the worker to be incomplete; unreadable.
    bool dentro = false;
    bool fimVisto = false;
    bool semRegistro = false;
    bool estragado = false;
    // Its log said the loader worked outside any request (a thread a package left running): its
    // process changed, and no verdict of it is whole any more.
    bool mudado = false;
    // Something that is none of the worker's answers came on their channel: the package wrote there.
    bool escreveu = false;
    // The page it shares with the server (kTamanhoAviso bytes), where it says its answers could not be
    // written; null where none could be made.
    char* aviso = nullptr;
    // Whether it said so for the request it is on.
    bool SemCanal() const {
        const std::string esperado = kSemCanalNoAviso + nonce;
        return aviso != nullptr &&
               std::memcmp(aviso, esperado.data(), std::min(esperado.size(), kTamanhoAviso)) == 0;
    }
    // It ended of itself, reaped with that status.
    bool terminou = false;
    int estado = 0;
    // To be ended once this round is over.
    bool acabar = false;

    bool PodeExperimentar(const Pedido& p) const {
        return !ocupado && !acabar && (!p.sozinho || experimentados == 0);
    }
    void Anotar(std::string arquivo) {
        if (!arquivo.empty() && arquivo != Decodificar(atual.caminho) && anotados.insert(arquivo).second)
            arquivos.push_back(std::move(arquivo));
    }
    // What the log says so far.
    void LerRegistro() {
        for (pollfd p{registro.canal, POLLIN, 0}; registro.canal >= 0 && ::poll(&p, 1, 0) > 0;) {
            if (registro.Ler() != Lido::Dados) {
                ::close(registro.canal);
                registro.canal = -1;
            }
            for (std::string linha; registro.Proxima(linha);) {
                const bool marca = ocupado && !LinhaDoCarregador(linha);
                const std::size_t inicio = marca ? linha.find(kInicioDoRegistro + nonce) : std::string::npos;
                const std::size_t fim = marca ? linha.find(kFimDoRegistro + nonce) : std::string::npos;
                if (inicio != std::string::npos) {
                    dentro = true;
                    fimVisto = false;
                } else if (fim != std::string::npos) {
                    fimVisto = dentro;
                    escreveu = escreveu || (dentro && fim != 0);
                    dentro = false;
                } else if (dentro) {
                    Anotar(OndeApareceria(ArquivoDoRegistro(linha)));
                    // Marks without the request's word: the package wrote them, into a descriptor
                    // it did not open. (A name the loader prints may hold a line break: a line
                    // that is not the loader's is not the package's for that alone.)
                    escreveu =
                        escreveu || (marca && (linha.find("dravik_sonda inicio") != std::string::npos ||
                                               linha.find("dravik_sonda fim") != std::string::npos));
                } else if (ObraDoCarregador(linha)) {
                    mudado = true;
                }
            }
            // The loader writes no line this long: what wrote it is not the loader.
            if (registro.lido.size() > (1U << 20)) {
                registro.lido.clear();
                estragado = estragado || dentro;
            }
        }
    }
    // Whether what the log said of the request it is on is all the loader said of it: every line
    // of a load that ended, or of one cut by its package's crash, is in the pipe before the end mark,
    // which the worker writes only while the log is still its own.
    bool RegistroInteiro() {
        LerRegistro();
        return fimVisto && !semRegistro && !estragado && !mudado;
    }
    void NovoPedido(Pedido p) {
        atual = std::move(p);
        nonce = NovoNonce();
        ocupado = true;
        fechando = false;
        dentro = fimVisto = semRegistro = estragado = escreveu = false;
        if (aviso != nullptr)
            std::memset(aviso, 0, kTamanhoAviso);
        arquivos.clear();
        anotados.clear();
        prazo = Relogio::now() + std::chrono::milliseconds(atual.ms);
    }
    // Whether it ended of itself; reaped then, its status kept.
    bool Terminou() {
        if (terminou || pid <= 0)
            return terminou;
        int e = 0;
        if (::waitpid(pid, &e, WNOHANG) != pid)
            return false;
        pid = -1;
        estado = e;
        return terminou = true;
    }
};

// In a new worker: its requests, its answers and the loader's log put at the top of its
// descriptors (the log where the loader writes it), whatever else of the server's it holds closed,
// and its limit of descriptors put below them.
void ColocarCanais(int pedidos, int respostas, int registro) {
    canalPedidos = pedidos;
    canalRespostas = respostas;
    const bool noTopo =
        topo > 3 && ::dup3(pedidos, topo - 2, O_CLOEXEC) >= 0 && ::dup3(respostas, topo - 1, O_CLOEXEC) >= 0;
    if (registroDoCarregador >= 0 && ::dup3(registro, registroDoCarregador, O_CLOEXEC) < 0)
        registroDoCarregador = -1;
    if (!noTopo)
        return; // where they are: another worker's descriptors were closed already
    canalPedidos = topo - 2;
    canalRespostas = topo - 1;
    ::close_range(3, static_cast<unsigned>(topo) - 3, 0);
    rlimit limite{};
    if (::getrlimit(RLIMIT_NOFILE, &limite) == 0) {
        limite.rlim_cur = static_cast<rlim_t>(topo) - 2;
        ::setrlimit(RLIMIT_NOFILE, &limite);
    }
}

Trabalhador NovoTrabalhador(const std::vector<Trabalhador>& outros) {
    Trabalhador t;
    int pedidos[2], respostas[2], registro[2];
    if (::pipe2(pedidos, O_CLOEXEC) != 0)
        return t;
    if (::pipe2(respostas, O_CLOEXEC) != 0) {
        ::close(pedidos[0]);
        ::close(pedidos[1]);
        return t;
    }
    if (::pipe2(registro, O_CLOEXEC) != 0) {
        for (const int f : {pedidos[0], pedidos[1], respostas[0], respostas[1]})
            ::close(f);
        return t;
    }
    void* pagina = ::mmap(nullptr, kTamanhoAviso, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    t.aviso = pagina != MAP_FAILED ? static_cast<char*>(pagina) : nullptr;
    const pid_t pai = ::getpid();
    const pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing a worker started outlives the server.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != pai)
            ::_exit(0);
        // Another worker's ends are not this one's: the server alone sees each worker end.
        for (const Trabalhador& o : outros) {
            for (const int f : {o.pedidos, o.respostas.canal, o.fim, o.registro.canal})
                if (f >= 0)
                    ::close(f);
            if (o.aviso != nullptr)
                ::munmap(o.aviso, kTamanhoAviso);
        }
        aviso = t.aviso;
        ::close(pedidos[1]);
        ::close(respostas[0]);
        ::close(registro[0]);
        ColocarCanais(pedidos[0], respostas[1], registro[1]);
        if (canalPedidos != pedidos[0])
            ::close(pedidos[0]);
        if (canalRespostas != respostas[1])
            ::close(respostas[1]);
        ::close(registro[1]);
        Trabalhar();
    }
    ::close(pedidos[0]);
    ::close(respostas[1]);
    ::close(registro[1]);
    if (pid < 0) {
        ::close(pedidos[1]);
        ::close(respostas[0]);
        ::close(registro[0]);
        if (t.aviso != nullptr)
            ::munmap(std::exchange(t.aviso, nullptr), kTamanhoAviso);
        return t;
    }
    t.pid = pid;
    t.pedidos = pedidos[1];
    t.respostas.canal = respostas[0];
    t.registro.canal = registro[0];
    t.fim = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return t;
}

// Its descriptors closed and, while it lives, the worker killed and reaped.
void Encerrar(Trabalhador& t) {
    for (int* f : {&t.pedidos, &t.respostas.canal, &t.fim, &t.registro.canal})
        if (*f >= 0)
            ::close(std::exchange(*f, -1));
    if (t.pid > 0) {
        ::kill(t.pid, SIGKILL);
        ::waitpid(t.pid, nullptr, 0);
        t.pid = -1;
    }
    if (t.aviso != nullptr)
        ::munmap(std::exchange(t.aviso, nullptr), kTamanhoAviso);
}

// The libraries of the program's global scope a line "escopo <path>..." names, in its order.
std::vector<std::string> BibliotecasDaLinha(const std::string& linha) {
    std::vector<std::string> bibliotecas;
    for (std::size_t i = linha.find(' '); i != std::string::npos;) {
        const std::size_t fim = linha.find(' ', i + 1);
        const std::string caminho = linha.substr(i + 1, fim == std::string::npos ? fim : fim - i - 1);
        if (!caminho.empty())
            bibliotecas.push_back(Decodificar(caminho));
        i = fim;
    }
    return bibliotecas;
}

// Whether that file is the dynamic loader running this process: opened as a library under another
// of its names it would be mapped a second time.
bool EhOCarregador(const std::string& arquivo) {
    static const std::pair<dev_t, ino_t> carregador = [] {
        struct stat s {};
        for (const link_map* m = _r_debug.r_map; m != nullptr; m = m->l_next)
            if (m->l_addr == ::getauxval(AT_BASE) && m->l_name != nullptr && ::stat(m->l_name, &s) == 0)
                return std::make_pair(s.st_dev, s.st_ino);
        return std::make_pair(dev_t{}, ino_t{});
    }();
    struct stat s {};
    return ::stat(arquivo.c_str(), &s) == 0 && s.st_dev == carregador.first && s.st_ino == carregador.second;
}

// The program's global scope made this server's, and so every worker's: each library of it
// loaded as the program holds it (bound at each first call, open to every object loaded after).
// Those the loader preloaded at this server's start (IniciarComoOPrograma) are there already, in
// the program's order. One that cannot be loaded here is left out: a package that needs it is
// refused, not passed.
void AdotarEscopo(const std::string& linha) {
    for (const std::string& biblioteca : BibliotecasDaLinha(linha))
        if (!EhOCarregador(biblioteca))
            (void)::dlopen(biblioteca.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    AnotarMapeadosNoServidor();
}

// Why no file for the loader's log could be made at the start, empty when one was.
std::string semRegistro;

// The server: requests from standard input, answers to standard output, each round a few steps
// that each stand alone: read what came (requests, and each worker's log, answers and end, read
// afresh, never from an earlier look), judge the deadlines of what has not answered yet, end the
// workers that are done, hand out the requests waiting, write the answers as the program takes them.
class Servidor {
public:
    explicit Servidor(const std::string& primeira) : entrada{0, primeira + '\n'} {
        AnotarMapeadosNoServidor();
        // Two workers at most, fewer on one processor: a worker probes a package in a few
        // milliseconds, while each more worker costs a fork of this process and the first faults of
        // its own, which on a virtual machine cost more than they save; a second keeps the queue
        // going past a package that hangs.
        const long processadores = ::sysconf(_SC_NPROCESSORS_ONLN);
#ifdef DRAVIK_SONDA_UM_TRABALHADOR
        (void)processadores;
        juntos = 1;
#else
        juntos = processadores > 1 ? 2 : 1;
#endif
        saida = Linha("pronto");
        if (registroDoCarregador < 0)
            saida += Linha("registro ausente " + semRegistro);
    }

    int Servir() {
        // The program may be busy and not reading: its answers wait here, the workers do not.
        if (const int f = ::fcntl(1, F_GETFL); f >= 0)
            ::fcntl(1, F_SETFL, f | O_NONBLOCK);
        LerPedidos();
        for (;;) {
            const bool logo = Distribuir();
            if (!Escrever() || !Esperar(logo) || !LerEntrada()) {
                // The end of the requests, or of the program, ends the server and its workers.
                for (Trabalhador& t : trabalhadores)
                    Encerrar(t);
                return 0;
            }
            for (Trabalhador& t : trabalhadores)
                Ler(t);
            for (Trabalhador& t : trabalhadores)
                JulgarPrazo(t);
            Acabar();
        }
    }

private:
    std::vector<Trabalhador> trabalhadores;
    std::deque<Pedido> fila;
    Leitor entrada;
    std::string saida; // answers the program has not taken yet
    std::size_t juntos = 1;
    // Workers that ended before their first request, in a row: past a few the request is answered.
    std::size_t falhas = 0;

    void Responder(const Pedido& p, const std::string& veredito) {
        saida += Linha(p.indice + ' ' + veredito);
    }

    // The scope to take, and the requests to queue, from the lines read.
    void LerPedidos() {
        for (std::string linha; entrada.Proxima(linha);) {
            if (linha == "escopo" || linha.rfind("escopo ", 0) == 0) {
                AdotarEscopo(linha);
                continue;
            }
            const std::size_t a = linha.find(' ');
            const std::size_t b = a == std::string::npos ? a : linha.find(' ', a + 1);
            if (b != std::string::npos)
                fila.push_back({linha.substr(0, a), std::atoi(linha.substr(a + 1, b - a - 1).c_str()),
                                linha.substr(b + 1), false});
        }
    }

    // What came on standard input; false at its end.
    bool LerEntrada() {
        for (pollfd p{0, POLLIN, 0}; ::poll(&p, 1, 0) > 0;) {
            const Lido r = entrada.Ler();
            if (r == Lido::Fim)
                return false;
            if (r == Lido::Nada)
                break;
        }
        LerPedidos();
        return true;
    }

    // As much of the answers as the program takes now; false once it is gone.
    bool Escrever() {
        while (!saida.empty()) {
            const ssize_t n = ::write(1, saida.data(), saida.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                return true;
            if (n <= 0)
                return false;
            saida.erase(0, static_cast<std::size_t>(n));
        }
        return true;
    }

    // Until something comes, the program can take answers, or the nearest deadline; at once when
    // `logo`. False when the system cannot wait.
    bool Esperar(bool logo) {
        std::vector<pollfd> vigiados{{0, POLLIN, 0}};
        if (!saida.empty())
            vigiados.push_back({1, POLLOUT, 0});
        int espera = logo ? 0 : -1;
        const auto agora = Relogio::now();
        const auto Ate = [&espera](long long ms) {
            const int n = static_cast<int>(std::clamp<long long>(ms, 0, 1 << 30));
            espera = espera < 0 ? n : std::min(espera, n);
        };
        for (const Trabalhador& t : trabalhadores) {
            for (const int f : {t.respostas.canal, t.registro.canal, t.fim})
                if (f >= 0)
                    vigiados.push_back({f, POLLIN, 0});
            if (t.ocupado)
                Ate(std::chrono::duration_cast<std::chrono::milliseconds>(t.prazo - agora).count() + 1);
            // Without a descriptor for its end, a worker's end is looked for every 50 ms.
            if (t.fim < 0)
                Ate(50);
        }
        return ::poll(vigiados.data(), vigiados.size(), espera) >= 0 || errno == EINTR;
    }

    // A line on a worker's answers channel.
    void Resposta(Trabalhador& t, const std::string& linha) {
        if (!t.ocupado) {
            t.mudado = true; // nothing was asked of it: what writes there is no request's
            return;
        }
        const std::size_t em = linha.find(t.nonce + ' ');
        if (em == std::string::npos || em != 0)
            t.escreveu = true;
        if (em == std::string::npos)
            return;
        const std::string resto = linha.substr(em + t.nonce.size() + 1);
        if (resto == "fecha")
            t.fechando = true;
        else if (resto == "incompleto")
            t.semRegistro = true;
        else if (Concluir(t, resto))
            t.acabar = true;
    }

    // What a worker said meanwhile on its log and its answers, afresh.
    void LerRespostas(Trabalhador& t) {
        for (pollfd p{t.respostas.canal, POLLIN, 0}; t.respostas.canal >= 0 && ::poll(&p, 1, 0) > 0;) {
            t.LerRegistro();
            const Lido r = t.respostas.Ler();
            for (std::string linha; t.respostas.Proxima(linha);)
                Resposta(t, linha);
            // Its answers lost (a package closed them): its end, or its time, tells the rest.
            if (r != Lido::Dados) {
                ::close(t.respostas.canal);
                t.respostas.canal = -1;
            }
        }
    }

    // A worker's log, answers and end, as they are now.
    void Ler(Trabalhador& t) {
        if (t.acabar)
            return;
        t.LerRegistro();
        LerRespostas(t);
        if (t.acabar || !t.Terminou())
            return;
        // An answer written just before its end is still its answer.
        LerRespostas(t);
        if (t.ocupado) {
            const int e = t.estado;
            std::string veredito;
            if (WIFEXITED(e) && WEXITSTATUS(e) == kSemCanal && t.SemCanal())
                veredito = "descritores";
            else
                // Even an end with 0: a package that ends its process ends the program too.
                veredito = std::string(t.fechando ? "fecha " : "") +
                           (WIFSIGNALED(e) ? "sinal " + std::to_string(WTERMSIG(e))
                                           : "codigo " + std::to_string(WEXITSTATUS(e)));
            (void)Concluir(t, veredito);
        }
        t.acabar = true;
    }

    // A worker past the time of its request, once what it said meanwhile is read: out of time.
    // Counted from its start, so the package's own time when it is the worker's first; at its
    // finalisers, the close's.
    void JulgarPrazo(Trabalhador& t) {
        if (!t.ocupado || t.acabar || Relogio::now() < t.prazo)
            return;
        Ler(t);
        if (!t.ocupado || t.acabar)
            return;
        Encerrar(t);
        (void)Concluir(t, t.fechando ? "fecha tempo" : "tempo");
        t.acabar = true;
    }

    void Acabar() {
        for (std::size_t i = trabalhadores.size(); i-- > 0;)
            if (trabalhadores[i].acabar) {
                Encerrar(trabalhadores[i]);
                trabalhadores.erase(trabalhadores.begin() + static_cast<std::ptrdiff_t>(i));
            }
    }

    // What a worker said of the request it was on, or its end or time-out; true when the worker is
    // to end. A verdict goes with what its load rested on ("arquivos", then the verdict), and with
    // "incompleto" when the log of its load cannot be known whole: the verdict holds for this run and
    // is not kept. Any other verdict than "carrega", or a log not whole, from a worker that probed
    // others before may be the work of one of those, so the package is probed again, first in a
    // fresh worker, and the worker, which may be spoilt, ends; a time-out is said as it is, so that a
    // package that hangs holds a start up once. A worker whose package searched for a library, or
    // brought one, ends too: it ran that library's finalisers, and the loader knows which of the
    // folders it searched are missing, so a next package there would find the library ended and not
    // try every name again. One whose log was taken away, or whose process changed, ends as well.
    bool Concluir(Trabalhador& t, std::string veredito) {
        // Without a log, nothing is known whole.
        const bool inteiro = registroDoCarregador >= 0 && t.RegistroInteiro();
        t.ocupado = false;
        // What the package wrote where the worker answers is the package's doing.
        if (t.escreveu && Carrega(veredito))
            veredito = "escreve";
        const bool carrega = Carrega(veredito);
        const bool tempo = veredito == "tempo" || veredito == "fecha tempo";
        bool acabar = true;
        if (!tempo && (!carrega || !inteiro) && t.experimentados > 0) {
            fila.push_front({std::move(t.atual.indice), t.atual.ms, std::move(t.atual.caminho), true});
        } else {
            std::string cabeca = veredito;
            if (carrega) {
                // The objects it brought that the loader opened by their path.
                for (std::size_t i = veredito.find(' '); i != std::string::npos;) {
                    const std::size_t fim = veredito.find(' ', i + 1);
                    t.Anotar(
                        Decodificar(veredito.substr(i + 1, fim == std::string::npos ? fim : fim - i - 1)));
                    i = fim;
                }
                cabeca = "carrega";
                acabar = !t.arquivos.empty() || !inteiro || t.mudado;
                ++t.experimentados;
            }
            if (!inteiro)
                Responder(t.atual, "incompleto");
            if (!t.arquivos.empty()) {
                std::string linha = "arquivos";
                for (const std::string& a : t.arquivos)
                    linha += ' ' + Codificar(a);
                Responder(t.atual, linha);
            }
            Responder(t.atual, cabeca);
        }
        t.arquivos.clear();
        t.anotados.clear();
        return acabar;
    }

    // Requests to idle workers; a request that must go alone, to a fresh one. Workers are made as
    // requests wait, up to `juntos`, and one a round: the answers that came meanwhile are passed on
    // between two forks. True when another round is to follow at once, to make the next.
    bool Distribuir() {
        bool criado = false;
        while (!fila.empty()) {
            Pedido& p = fila.front();
            auto livre = std::find_if(trabalhadores.begin(), trabalhadores.end(),
                                      [&p](const Trabalhador& t) { return t.PodeExperimentar(p); });
            if (livre == trabalhadores.end() && criado)
                return trabalhadores.size() < juntos ||
                       std::any_of(trabalhadores.begin(), trabalhadores.end(),
                                   [](const Trabalhador& t) { return !t.ocupado; });
            if (livre == trabalhadores.end() && trabalhadores.size() >= juntos) {
                // No idle worker may take it: one gives its place to a fresh one.
                livre = std::find_if(trabalhadores.begin(), trabalhadores.end(),
                                     [](const Trabalhador& t) { return !t.ocupado; });
                if (livre == trabalhadores.end())
                    return false;
                Encerrar(*livre);
                trabalhadores.erase(livre);
                livre = trabalhadores.end();
            }
            if (livre == trabalhadores.end()) {
                criado = true;
                Trabalhador novo = NovoTrabalhador(trabalhadores);
                if (novo.pid < 0) {
                    if (!trabalhadores.empty())
                        return false; // the ones there are take it
                    Responder(p, "erro " + sistema::Motivo(errno));
                    fila.pop_front();
                    continue;
                }
                trabalhadores.push_back(std::move(novo));
                livre = trabalhadores.end() - 1;
            }
            Trabalhador& t = *livre;
            t.NovoPedido(std::move(p));
            fila.pop_front();
            // One short line into an empty pipe: written whole.
            const std::string linha = t.nonce + ' ' + t.atual.caminho + '\n';
            if (::write(t.pedidos, linha.data(), linha.size()) != static_cast<ssize_t>(linha.size())) {
                // A worker that ended meanwhile: the request goes to another.
                const int erro = errno;
                Pedido devolvido = std::move(t.atual);
                Encerrar(t);
                trabalhadores.erase(livre);
                if (++falhas > juntos) {
                    Responder(devolvido, "erro " + sistema::Motivo(erro));
                    falhas = 0;
                } else {
                    fila.push_front(std::move(devolvido));
                }
                continue;
            }
            falhas = 0;
#ifdef DRAVIK_SONDA_ATRASO
            // Tests: the server held up here, as a loaded machine holds it, so that the worker is
            // through its request before the server reads a line of it.
            Atrasar();
#endif
        }
        return false;
    }
};

// Where a worker's own descriptors stand. The log takes the highest number, `topo`, its requests and
// answers the two below it, and below those lies all a package may open (the worker's limit). At the
// server's start every number below the top is held, so that the loader's open of its log lands
// there; the loader then opens each library the server maps above all of them, so `kFolga` numbers
// stay free above the top, or the server could map nothing. The soft limit is first raised to the hard
// one (a desktop starts programs with 1,024 of a higher hard limit), so that a package is judged with
// as many descriptors as under any limit; the top goes no higher than `kTopoMaximo`: placing costs a
// descriptor per number, and no package opens thousands of files at its load. -1 where the limit
// leaves no room: the descriptors are then wherever their pipes were made.
constexpr int kTopoMaximo = 8191;
constexpr int kFolga = 64;

int Topo() {
    rlimit limite{};
    if (::getrlimit(RLIMIT_NOFILE, &limite) != 0)
        return -1;
    const rlim_t querido = kTopoMaximo + 1 + kFolga;
    if (limite.rlim_cur < querido && limite.rlim_max > limite.rlim_cur) {
        limite.rlim_cur = std::min(limite.rlim_max, querido);
        if (::setrlimit(RLIMIT_NOFILE, &limite) != 0 && ::getrlimit(RLIMIT_NOFILE, &limite) != 0)
            return -1;
    }
    const rlim_t disponivel = std::min(limite.rlim_cur, querido);
    if (disponivel < kFolga + 64)
        return -1;
    return static_cast<int>(disponivel) - kFolga - 1;
}

// A file for the loader's log, made where nothing else can be put in its place: a folder of this
// process's own under the temporary folder, the file named as LD_DEBUG_OUTPUT names it for this
// process. The value for LD_DEBUG_OUTPUT, or empty when no folder could be made (`erro` then says
// why, for the last folder tried).
std::string PrepararRegistro(std::string& arquivo, int& erro) {
    const char* temporaria = ::getenv("TMPDIR");
    erro = ENOENT;
    for (const char* pasta : {temporaria, "/tmp", "/dev/shm", "/var/tmp"}) {
        if (pasta == nullptr || pasta[0] != '/')
            continue;
        std::string modelo = std::string(pasta) + "/dravik-sonda-XXXXXX";
        if (::mkdtemp(modelo.data()) == nullptr) {
            erro = errno;
            continue;
        }
        const std::string prefixo = modelo + "/registro";
        arquivo = prefixo + '.' + std::to_string(::getpid());
        const int f = ::open(arquivo.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (f >= 0) {
            ::close(f);
            return prefixo;
        }
        erro = errno;
        ::rmdir(modelo.c_str());
    }
    arquivo.clear();
    return {};
}

// A process of its own that removes the log's file and folder once the server started again has
// ended or no longer needs them: the server's loader may refuse to start it (a library it cannot map),
// and then nothing of the server runs to remove them. The server removes them itself as it starts, and
// then closes the descriptor returned here (held over the exec), whose end is all the watcher waits
// for; it removes the file only while it is the one made. Forked twice, so that no server waits for
// it; it holds nothing of the program's. -1 where it could not be made.
int VigiarRegistro(const std::string& arquivo) {
    struct stat feito {};
    int tubo[2];
    if (::stat(arquivo.c_str(), &feito) != 0 || ::pipe2(tubo, O_CLOEXEC) != 0)
        return -1;
    const pid_t filho = ::fork();
    if (filho == 0) {
        if (::fork() == 0) {
            ::dup2(tubo[0], 0);
            ::close_range(1, ~0U, 0);
            char c = 0;
            for (ssize_t n; (n = ::read(0, &c, 1)) != 0;)
                if (n < 0 && errno != EINTR)
                    break;
            struct stat agora {};
            if (::lstat(arquivo.c_str(), &agora) == 0 && agora.st_dev == feito.st_dev &&
                agora.st_ino == feito.st_ino)
                ::unlink(arquivo.c_str());
            // The folder is the server's own: what else lies there is the log of a program a dying
            // server started under its loader's environment (a sanitizer's symbolizer).
            const std::string pasta = arquivo.substr(0, arquivo.rfind('/'));
            if (DIR* d = ::opendir(pasta.c_str())) {
                while (const dirent* e = ::readdir(d)) {
                    struct stat s {};
                    if (std::strncmp(e->d_name, "registro.", 9) == 0 &&
                        ::fstatat(::dirfd(d), e->d_name, &s, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(s.st_mode))
                        ::unlinkat(::dirfd(d), e->d_name, 0);
                }
                ::closedir(d);
            }
            ::rmdir(pasta.c_str());
        }
        ::_exit(0);
    }
    ::close(tubo[0]);
    if (filho < 0 || ::waitpid(filho, nullptr, 0) != filho) {
        ::close(tubo[1]);
        return -1;
    }
    // Above the top, where nothing is held over the exec; else where it is.
    int vigia = tubo[1];
    if (topo > 3 && ::dup2(tubo[1], topo + 1) == topo + 1) {
        ::close(tubo[1]);
        vigia = topo + 1;
    } else {
        ::fcntl(vigia, F_SETFD, 0);
    }
    return vigia;
}

// The descriptor the loader opened at this start for that file (at the top, where the server's
// first life made it land), which then goes with its folder: the log has no name any more, and
// nothing else writes to it. What the loader said there of this start goes to standard error when
// `dizer` (the program asked its loader to say things).
int DescritorDoRegistro(const std::string& arquivo, bool dizer) {
    struct stat s {
    }, d{};
    int achado = -1;
    if (::stat(arquivo.c_str(), &s) == 0) {
        if (topo > 0 && ::fstat(topo, &d) == 0 && d.st_dev == s.st_dev && d.st_ino == s.st_ino) {
            achado = topo;
        } else {
            // Not at the top: wherever it is, and no descriptors kept apart for the workers.
            for (int f = 3; f < std::max(topo, 1024) && achado < 0; ++f)
                if (::fstat(f, &d) == 0 && d.st_dev == s.st_dev && d.st_ino == s.st_ino)
                    achado = f;
            topo = -1;
        }
    }
    // The loader's descriptor is open for writing only: read through one of this process's own.
    const int lido = achado >= 0 && dizer ? ::open(arquivo.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC) : -1;
    struct stat l {};
    if (lido >= 0 && ::fstat(lido, &l) == 0 && l.st_dev == s.st_dev && l.st_ino == s.st_ino) {
        char bloco[65536];
        for (ssize_t n; (n = ::read(lido, bloco, sizeof bloco)) > 0;)
            for (ssize_t feito = 0, m; feito < n; feito += m)
                if ((m = ::write(2, bloco + feito, static_cast<std::size_t>(n - feito))) <= 0)
                    break;
    }
    if (lido >= 0)
        ::close(lido);
    ::unlink(arquivo.c_str());
    ::rmdir(arquivo.substr(0, arquivo.rfind('/')).c_str());
    return achado;
}

// The server starts itself again once, as the loader is to run its workers:
// - with LD_DEBUG=libs and LD_DEBUG_OUTPUT, so that it says what it does on a descriptor of its own,
//   apart from anything a package writes, and at the top of the descriptors (every one below it held
//   over the exec, so that the loader's open lands there): each name it tries for a library (the
//   glibc-hwcaps, tls and platform subfolders of each folder too), the cache it asks, each object
//   whose initialisers it calls (what the program's LD_DEBUG asked is said too, and the server's own
//   part of it goes to its standard error). Each worker puts a pipe of its own there;
// - with the libraries of the program's global scope, which the program's first line names, in
//   LD_PRELOAD: the loader puts them in the global scope right after this program, in the
//   program's order, before the libraries this program needs itself (a name LD_PRELOAD cannot hold,
//   with a space or a colon, and the loader itself are left to AdotarEscopo).
// Then the program's own values are back in its environment, where the workers' loader has read
// them already and what a package starts finds them. The first line, read already, is given back.
// Where no file for the log can be made, the loader logs nothing and no verdict is kept.
std::optional<std::string> IniciarComoOPrograma(char** argv) {
    static const char* const kVariaveis[][2] = {{"LD_DEBUG", "DRAVIK_SONDA_LD_DEBUG"},
                                                {"LD_DEBUG_OUTPUT", "DRAVIK_SONDA_LD_DEBUG_OUTPUT"},
                                                {"LD_PRELOAD", "DRAVIK_SONDA_LD_PRELOAD"}};
    constexpr char kPrimeira[] = "DRAVIK_SONDA_PRIMEIRA";
    constexpr char kRegistro[] = "DRAVIK_SONDA_REGISTRO";
    constexpr char kSemRegistro[] = "DRAVIK_SONDA_SEM_REGISTRO";
    topo = Topo();
    if (const char* pedido = ::getenv(kVariaveis[0][1]); pedido != nullptr) {
        // The program asked its loader to say things (LD_DEBUG): what this server's loader says is
        // said on its standard error, as the program's is.
        const bool dizer = pedido[0] == '=' && pedido[1] != '\0';
        const char* registro = ::getenv(kRegistro);
        registroDoCarregador =
            registro != nullptr && registro[0] != '\0' ? DescritorDoRegistro(registro, dizer) : -1;
        if (registroDoCarregador < 0) {
            const char* porque = ::getenv(kSemRegistro);
            const int erro = porque != nullptr ? std::atoi(porque) : 0;
            semRegistro = erro != 0 ? sistema::Motivo(erro) : "o carregador não abriu o arquivo do registro";
        }
        ::unsetenv(kRegistro);
        ::unsetenv(kSemRegistro);
        // What is not the log is none of the probe's (what held the descriptors below it too); the
        // server's own loads log nowhere else.
        if (registroDoCarregador >= 0) {
            if (registroDoCarregador > 3)
                ::close_range(3, static_cast<unsigned>(registroDoCarregador) - 1, 0);
            ::close_range(static_cast<unsigned>(registroDoCarregador) + 1, ~0U, 0);
            const int nada =
                dizer ? ::fcntl(2, F_DUPFD_CLOEXEC, 0) : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (nada >= 0) {
                ::dup3(nada, registroDoCarregador, O_CLOEXEC);
                ::close(nada);
            }
        } else {
            ::close_range(3, ~0U, 0);
        }
        for (const auto& [variavel, guardada] : kVariaveis) {
            const char* valor = ::getenv(guardada);
            if (valor != nullptr && valor[0] == '=')
                ::setenv(variavel, valor + 1, 1);
            else
                ::unsetenv(variavel);
            ::unsetenv(guardada);
        }
        const char* primeira = ::getenv(kPrimeira);
        std::string r = primeira != nullptr ? primeira : "";
        ::unsetenv(kPrimeira);
        return r;
    }
    // What the program had open (ports, sockets) is not the probe's to hold.
    ::close_range(3, ~0U, 0);
    // A byte at a time: what comes after it stays for the server started again.
    std::string primeira;
    for (char c = 0; primeira.size() < (1U << 20);) {
        const ssize_t n = ::read(0, &c, 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || c == '\n')
            break;
        primeira.push_back(c);
    }
    for (const auto& [variavel, guardada] : kVariaveis) {
        const char* valor = ::getenv(variavel);
        ::setenv(guardada, valor != nullptr ? (std::string("=") + valor).c_str() : "", 1);
    }
    std::string arquivo;
    int erro = 0;
    const std::string saida = PrepararRegistro(arquivo, erro);
    if (!saida.empty()) {
        const char* pedido = ::getenv("LD_DEBUG");
        ::setenv("LD_DEBUG",
                 pedido != nullptr && pedido[0] != '\0' ? (std::string(pedido) + ",libs").c_str() : "libs",
                 1);
        ::setenv("LD_DEBUG_OUTPUT", saida.c_str(), 1);
        ::setenv(kRegistro, arquivo.c_str(), 1);
        (void)VigiarRegistro(arquivo);
        // Every descriptor below the top held over the exec: the loader's open of its log lands
        // at the top.
        if (topo > 3)
            if (const int nada = ::open("/dev/null", O_RDONLY); nada >= 0)
                for (int f = nada + 1; f < topo; ++f)
                    ::dup2(nada, f);
    } else {
        ::unsetenv("LD_DEBUG");
        ::unsetenv("LD_DEBUG_OUTPUT");
        ::unsetenv(kRegistro);
        ::setenv(kSemRegistro, std::to_string(erro).c_str(), 1);
    }
    std::string antes;
    if (primeira.rfind("escopo", 0) == 0)
        for (const std::string& b : BibliotecasDaLinha(primeira))
            if (b.find_first_of(" :") == std::string::npos && !EhOCarregador(b))
                antes += (antes.empty() ? "" : ":") + b;
    ::unsetenv("LD_PRELOAD");
    if (!antes.empty())
        ::setenv("LD_PRELOAD", antes.c_str(), 1);
    ::setenv(kPrimeira, primeira.c_str(), 1);
    ::execv("/proc/self/exe", argv);
    ::execv(argv[0], argv);
    const int falha = errno;
    if (!arquivo.empty()) {
        ::unlink(arquivo.c_str());
        ::rmdir(arquivo.substr(0, arquivo.rfind('/')).c_str());
    }
    errno = falha;
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    // A crash here is the expected verdict on a damaged package, not something to keep.
    const rlimit semNucleo{0, 0};
    ::setrlimit(RLIMIT_CORE, &semNucleo);
    ::signal(SIGPIPE, SIG_IGN);
    if (argc != 2 || std::strcmp(argv[1], "--servidor") != 0) {
        std::fputs("uso: dravik_sonda --servidor\n", stderr);
        return 2;
    }
    // Without the loader's word on what each load tried, no verdict could say what it rests on.
    const std::optional<std::string> primeira = IniciarComoOPrograma(argv);
    if (!primeira) {
        std::perror("dravik_sonda");
        ::_exit(1);
    }
    // No destructors, no leak check: this process only forks.
    Servidor servidor(*primeira);
    ::_exit(servidor.Servir());
}
