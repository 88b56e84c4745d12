// The program's start as a process, offscreen, on a copy of the sample group: the time from
// launch to the main window showing the group, and the memory it then holds; and the first start
// of a fresh installation, whose packages are all probed, beside a start with the probe's verdicts
// kept.

#include <benchmark/benchmark.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FigurasBench.h"

extern char** environ;

namespace {

using bench::FigurasBench;
using Relogio = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr int kLimiteMs = 60000;

// A scratch home with a copy of the sample, so the installation and the user's files stay as they are.
struct Casa {
    fs::path raiz;
    fs::path grupo;
    bool pronta = false;

    Casa() {
        char modelo[] = "/tmp/dravik-partida-XXXXXX";
        if (!mkdtemp(modelo))
            return;
        raiz = modelo;
        std::error_code erro;
        fs::copy(fs::path(DRAVIK_DIST_DIR) / "Amostras" / "Amostra", raiz / "Amostra",
                 fs::copy_options::recursive, erro);
        grupo = raiz / "Amostra" / "Amostra.dvgrupo";
        pronta = !erro && fs::exists(grupo);
    }
    ~Casa() {
        std::error_code erro;
        if (!raiz.empty())
            fs::remove_all(raiz, erro);
    }
};

// Kibibytes of a "VmRSS:"-like line of /proc/<pid>/status; -1 when the process is gone.
long KiBDoStatus(pid_t pid, const std::string& campo) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string linha;
    while (std::getline(f, linha))
        if (linha.rfind(campo, 0) == 0)
            return std::strtol(linha.c_str() + campo.size(), nullptr, 10);
    return -1;
}

struct Partida {
    double ms = -1;         // launch to the group shown
    long residenteKiB = -1; // resident when the group shows
    long picoKiB = -1;      // peak resident over the whole run
    double cpuMs = -1;      // processor time of the whole run, closing included
    std::string erro;
};

// Started with the user's cache folder (where the package probe keeps its verdicts) at `cache`.
Partida Iniciar(const Casa& casa, const fs::path& cache) {
    Partida r;
    std::vector<std::string> ambiente;
    // The user's own folders and platform give way to the scratch home and offscreen.
    const auto trocada = [](const std::string& v) {
        for (const char* nome : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=",
                                 "LOCALAPPDATA=", "QT_QPA_PLATFORM=", "DRAVIK_TESTE_PARTIDA="})
            if (v.rfind(nome, 0) == 0)
                return true;
        return false;
    };
    for (char** e = environ; *e; ++e)
        if (!trocada(*e))
            ambiente.emplace_back(*e);
    ambiente.push_back("HOME=" + casa.raiz.string());
    ambiente.push_back("XDG_CACHE_HOME=" + cache.string());
    ambiente.push_back("QT_QPA_PLATFORM=offscreen");
    ambiente.push_back("DRAVIK_TESTE_PARTIDA=1");
    std::vector<char*> env;
    for (std::string& v : ambiente)
        env.push_back(v.data());
    env.push_back(nullptr);
    std::string programa = std::string(DRAVIK_DIST_DIR) + "/Dravik";
    std::string grupo = casa.grupo.string();
    char* argv[] = {programa.data(), grupo.data(), nullptr};

    int tubo[2];
    if (pipe(tubo) != 0) {
        r.erro = "pipe";
        return r;
    }
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    posix_spawn_file_actions_addclose(&acoes, tubo[1]);
    pid_t pid = 0;
    const auto t0 = Relogio::now();
    const int falha = posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv, env.data());
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    if (falha != 0) {
        close(tubo[0]);
        r.erro = "the program did not start";
        return r;
    }
    std::string saida;
    for (;;) {
        const double passado = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
        if (passado > kLimiteMs) {
            r.erro = "no main window within the time limit";
            kill(pid, SIGKILL);
            break;
        }
        pollfd p{tubo[0], POLLIN, 0};
        if (poll(&p, 1, 1000) <= 0)
            continue;
        char bloco[4096];
        const ssize_t n = read(tubo[0], bloco, sizeof bloco);
        if (n <= 0) {
            r.erro = "the program ended before its main window: " + saida;
            break;
        }
        saida.append(bloco, static_cast<std::size_t>(n));
        // The start-up report names the projects once the group is open.
        const auto projetos = saida.find("projetos: ");
        if (projetos != std::string::npos && saida.find('\n', projetos) != std::string::npos) {
            r.ms = std::chrono::duration<double, std::milli>(Relogio::now() - t0).count();
            r.residenteKiB = KiBDoStatus(pid, "VmRSS:");
            break;
        }
    }
    // Drain what is left so the program never blocks on a full pipe while it closes.
    char resto[4096];
    while (read(tubo[0], resto, sizeof resto) > 0) {
    }
    close(tubo[0]);
    int estado = 0;
    rusage uso{};
    wait4(pid, &estado, 0, &uso);
    r.picoKiB = uso.ru_maxrss;
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + t.tv_usec / 1e3; };
    r.cpuMs = ms(uso.ru_utime) + ms(uso.ru_stime);
    if (r.erro.empty() && !(WIFEXITED(estado) && WEXITSTATUS(estado) == 0))
        r.erro = "the program did not end cleanly";
    if (r.erro.empty() && saida.find("Climatizacao") == std::string::npos)
        r.erro = "the sample group was not shown: " + saida;
    return r;
}

double Mediana(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void BM_PartidaNaAmostra(benchmark::State& estado) {
    Casa casa;
    if (!casa.pronta) {
        estado.SkipWithError("no sample group in the installation tree");
        return;
    }
    // The verdicts on the packages kept by an untimed first start, as on every start but the first.
    const fs::path cache = casa.raiz / "cache";
    if (const Partida p = Iniciar(casa, cache); !p.erro.empty()) {
        estado.SkipWithError(p.erro.c_str());
        return;
    }
    std::vector<double> tempos, residentes, picos, cpus;
    for (auto _ : estado) {
        const Partida p = Iniciar(casa, cache);
        if (!p.erro.empty()) {
            estado.SkipWithError(p.erro.c_str());
            return;
        }
        tempos.push_back(p.ms);
        residentes.push_back(static_cast<double>(p.residenteKiB) / 1024);
        picos.push_back(static_cast<double>(p.picoKiB) / 1024);
        cpus.push_back(p.cpuMs);
        estado.SetIterationTime(p.ms / 1000);
    }
    // The goals are the figures the program had when they were set: 0.42 s and 50 MiB.
    // Beside the wall time, the program's processor time over its whole run (closing included),
    // which a loaded machine does not inflate; the bound is checked on the wall time.
    FigurasBench::Instancia().Registrar("partida: ate a janela mostrar o grupo", Mediana(tempos), 420, "ms");
    FigurasBench::Instancia().Registrar("partida: processador do programa", Mediana(cpus), 0, "ms",
                                        "toda a execucao, fechar incluido");
    FigurasBench::Instancia().Registrar("partida: memoria residente com a amostra", Mediana(residentes), 50,
                                        "MiB");
    FigurasBench::Instancia().Registrar("partida: pico de memoria residente", Mediana(picos), 0, "MiB");
}
BENCHMARK(BM_PartidaNaAmostra)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    // Eleven launches for the record; two where the build is too slow for figures to mean much.
    ->Iterations(bench::kAfirmarLimites ? 11 : 2);

// A fresh installation's first start, every package probed (an empty verdict cache each time),
// against a start with the verdicts kept, the two taken in turn so that a machine's load weighs
// on both alike. The goal: a first start at most twice a start with kept verdicts.
void BM_PrimeiraPartida(benchmark::State& estado) {
    Casa casa;
    if (!casa.pronta) {
        estado.SkipWithError("no sample group in the installation tree");
        return;
    }
    std::vector<double> primeiras, guardadas, razoes;
    int n = 0;
    for (auto _ : estado) {
        const fs::path cache = casa.raiz / ("cache-" + std::to_string(n++));
        const Partida primeira = Iniciar(casa, cache);
        const Partida guardada = Iniciar(casa, cache);
        for (const Partida* p : {&primeira, &guardada})
            if (!p->erro.empty()) {
                estado.SkipWithError(p->erro.c_str());
                return;
            }
        primeiras.push_back(primeira.ms);
        guardadas.push_back(guardada.ms);
        razoes.push_back(primeira.ms / guardada.ms);
        estado.SetIterationTime(primeira.ms / 1000);
    }
    FigurasBench::Instancia().Registrar("partida: primeira, sem vereditos", Mediana(primeiras), 0, "ms",
                                        "cada pacote experimentado pela sonda");
    FigurasBench::Instancia().Registrar("partida: com vereditos guardados", Mediana(guardadas), 0, "ms");
    FigurasBench::Instancia().Registrar("partida: primeira / com vereditos", Mediana(razoes), 2, "x");
}
BENCHMARK(BM_PrimeiraPartida)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::kAfirmarLimites ? 7 : 2);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return FigurasBench::Instancia().Concluir();
}
