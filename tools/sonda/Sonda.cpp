// The program's package probe. Before the program loads a package, this loads it in a process of
// its own exactly as the program will (every symbol bound at once, kept to itself) and runs what
// the program runs of it while it starts: its initialisers and the exports the program calls then.
// A package whose tables or code are garbage kills that process, not the program.
//
//   dravik_sonda --servidor
// Reads requests "<index> <time-out in ms> <percent-encoded path>", one a line, from standard input
// and answers each with a line "<index> <verdict>" on standard output, in the order they end:
//   carrega            the package loads and its exports answered
//   recusa <text>      the loader refused it, with its reason
//   sinal <n>          it killed the process with that signal
//   codigo <n>         it ended the process with that code
//   tempo              it did not end within its time
//   erro <text>        no process could be made for it
// Each request runs in a child forked from this process, which has already mapped the libraries
// the packages share, as many at once as the machine has processors. The end of standard input
// ends the server and every child still running.

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <QString>

#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"

namespace {

using Relogio = std::chrono::steady_clock;

// Version texts the program shows: bounded reads of a static text.
void LerTexto(const char* texto) {
    if (texto != nullptr)
        (void)::strnlen(texto, 4096);
}

template <typename Fn> Fn Exportacao(void* pacote, const char* nome) {
    return reinterpret_cast<Fn>(::dlsym(pacote, nome));
}

// The package loaded as the program loads it, and the exports the program calls at its start and
// in the About box, with the program's own argument types. Ends the process.
[[noreturn]] void Experimentar(const char* arquivo, int canal) {
    void* pacote = ::dlopen(arquivo, RTLD_NOW | RTLD_LOCAL);
    if (pacote == nullptr) {
        const char* erro = ::dlerror();
        const std::string texto = erro != nullptr ? erro : "o carregador recusou o pacote";
        (void)!::write(canal, texto.data(), std::min<std::size_t>(texto.size(), 2048));
        ::_exit(1);
    }
    // Module packages: what the module list asks at the scan.
    if (auto f = Exportacao<FnModuleInfo>(pacote, contrato_modulo::kModuleInfo)) {
        QString nome, descricao;
        int flags = 0;
        f(&nome, &descricao, &flags);
    }
    // Version texts (the About box) and the transports' descriptions.
    for (const char* nome :
         {contrato_modulo::kGetModuleVersion, contrato_interface::kGetInterfaceVersion,
          contrato_interface::kGetInterfaceDescription, "_GetCompilerVersion", "_GetLinkerVersion"})
        if (auto f = Exportacao<FnGetInterfaceVersion>(pacote, nome))
            LerTexto(f());
    // Transports: the default block and an address's text.
    if (auto f = Exportacao<FnGetDefaultConfigs>(pacote, contrato_interface::kGetDefaultConfigs)) {
        int tamanho = 0;
        std::free(f(&tamanho));
    }
    if (auto f = Exportacao<FnFormatAddress>(pacote, contrato_interface::kFormatAddress))
        LerTexto(f(1));
    // Controller models: what a project of the model asks when it opens.
    if (auto f = Exportacao<FnGetEquipVersion>(pacote, contrato_equip::kGetEquipVersion)) {
        const int versao = f();
        int tamanho = 0;
        if (auto t = Exportacao<FnConfigSize>(pacote, contrato_equip::kConfigSize);
            t && versao > 0 && t(static_cast<unsigned>(versao), &tamanho) == contrato_equip::kOk &&
            tamanho > 0 && tamanho <= (1 << 20))
            if (auto d = Exportacao<FnGetDefaults>(pacote, contrato_equip::kGetDefaults)) {
                std::vector<std::uint8_t> bloco(static_cast<std::size_t>(tamanho));
                (void)d(versao, bloco.data(), tamanho);
            }
    }
    // No destructors, no leak check at exit: what runs at the program's end is not judged here.
    ::_exit(0);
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

struct Pedido {
    std::string indice;
    int ms = 0;
    std::string arquivo;
};

struct Filho {
    std::string indice;
    pid_t pid;
    int canal;
    Relogio::time_point prazo;
    std::string dito;
};

void Responder(const std::string& linha) {
    std::string l = linha;
    for (char& c : l)
        if (c == '\n' || c == '\r')
            c = ' ';
    l.push_back('\n');
    for (std::size_t feito = 0; feito < l.size();) {
        const ssize_t n = ::write(1, l.data() + feito, l.size() - feito);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            ::_exit(0); // nobody listens any more
        feito += static_cast<std::size_t>(n);
    }
}

std::string Veredito(int estado, const std::string& dito) {
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 0)
        return "carrega";
    if (WIFEXITED(estado) && WEXITSTATUS(estado) == 1 && !dito.empty())
        return "recusa " + dito;
    if (WIFSIGNALED(estado))
        return "sinal " + std::to_string(WTERMSIG(estado));
    return "codigo " + std::to_string(WEXITSTATUS(estado));
}

int Servir() {
    const long processadores = ::sysconf(_SC_NPROCESSORS_ONLN);
    const std::size_t juntos = static_cast<std::size_t>(std::max(1L, processadores));
    std::vector<Pedido> fila;
    std::vector<Filho> filhos;
    std::string entrada;
    bool aberta = true;
    while (aberta || !fila.empty() || !filhos.empty()) {
        while (!fila.empty() && filhos.size() < juntos) {
            const Pedido p = fila.front();
            fila.erase(fila.begin());
            int canal[2];
            if (::pipe2(canal, O_CLOEXEC) != 0) {
                Responder(p.indice + " erro " + std::strerror(errno));
                continue;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(canal[0]);
                // The package's own output is not the answer.
                const int nada = ::open("/dev/null", O_RDWR);
                ::dup2(nada, 0);
                ::dup2(nada, 1);
                Experimentar(p.arquivo.c_str(), canal[1]);
            }
            ::close(canal[1]);
            if (pid < 0) {
                ::close(canal[0]);
                Responder(p.indice + " erro " + std::strerror(errno));
                continue;
            }
            filhos.push_back({p.indice, pid, canal[0], Relogio::now() + std::chrono::milliseconds(p.ms), {}});
        }
        std::vector<pollfd> vigiados;
        if (aberta)
            vigiados.push_back({0, POLLIN, 0});
        for (const Filho& f : filhos)
            vigiados.push_back({f.canal, POLLIN, 0});
        int espera = -1;
        const auto agora = Relogio::now();
        for (const Filho& f : filhos) {
            const auto falta =
                std::chrono::duration_cast<std::chrono::milliseconds>(f.prazo - agora).count() + 1;
            espera = espera < 0 ? static_cast<int>(std::max<long long>(0, falta))
                                : std::min(espera, static_cast<int>(std::max<long long>(0, falta)));
        }
        // A child's own children may keep its channel open after it ended: look again soon.
        if (!filhos.empty())
            espera = std::min(espera, 50);
        if (::poll(vigiados.data(), vigiados.size(), espera) < 0 && errno != EINTR)
            return 1;
        std::size_t v = 0;
        if (aberta) {
            if (vigiados[v].revents != 0) {
                char bloco[4096];
                const ssize_t n = ::read(0, bloco, sizeof bloco);
                if (n <= 0 && !(n < 0 && errno == EINTR)) {
                    aberta = false;
                    fila.clear();
                    for (const Filho& f : filhos)
                        ::kill(f.pid, SIGKILL);
                } else if (n > 0) {
                    entrada.append(bloco, static_cast<std::size_t>(n));
                }
                for (std::size_t fim; (fim = entrada.find('\n')) != std::string::npos;) {
                    const std::string linha = entrada.substr(0, fim);
                    entrada.erase(0, fim + 1);
                    const std::size_t a = linha.find(' ');
                    const std::size_t b = a == std::string::npos ? a : linha.find(' ', a + 1);
                    if (b == std::string::npos)
                        continue;
                    fila.push_back({linha.substr(0, a), std::atoi(linha.substr(a + 1, b - a - 1).c_str()),
                                    Decodificar(linha.substr(b + 1))});
                }
            }
            ++v;
        }
        for (Filho& f : filhos) {
            if (vigiados[v++].revents != 0) {
                char bloco[512];
                const ssize_t n = ::read(f.canal, bloco, sizeof bloco);
                if (n > 0 && f.dito.size() < 4096)
                    f.dito.append(bloco, static_cast<std::size_t>(n));
            }
        }
        for (auto it = filhos.begin(); it != filhos.end();) {
            int estado = 0;
            pid_t fim = ::waitpid(it->pid, &estado, WNOHANG);
            std::string veredito;
            if (fim == it->pid) {
                char bloco[512];
                for (ssize_t n; it->dito.size() < 4096 && (n = ::read(it->canal, bloco, sizeof bloco)) > 0;)
                    it->dito.append(bloco, static_cast<std::size_t>(n));
                veredito = Veredito(estado, it->dito);
            } else if (fim == 0 && Relogio::now() >= it->prazo) {
                ::kill(it->pid, SIGKILL);
                ::waitpid(it->pid, &estado, 0);
                veredito = "tempo";
            } else if (fim < 0) {
                veredito = std::string("erro ") + std::strerror(errno);
            } else {
                ++it;
                continue;
            }
            ::close(it->canal);
            if (aberta)
                Responder(it->indice + ' ' + veredito);
            it = filhos.erase(it);
        }
    }
    return 0;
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
    // No destructors, no leak check: this process only forks.
    ::_exit(Servir());
}
