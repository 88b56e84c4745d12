// The package probe's server, spoken to as the program speaks to it: each verdict is what a fresh
// process would say of the package alone, whatever the worker probed before; a package that hangs
// is cut at its time while the others go on; and the end of the requests ends every process the
// probe made.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "EscopoGlobal.h"
#include "NoDisco.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace std::chrono_literals;
using Relogio = std::chrono::steady_clock;

std::string Codificado(const std::string& caminho) {
    std::string r;
    for (const unsigned char c : caminho) {
        if (c == '/' || c == '.' || c == '_' || c == '-' || std::isalnum(c)) {
            r.push_back(static_cast<char>(c));
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            r += hex;
        }
    }
    return r;
}

// The server, with its requests and answers.
class Sonda {
public:
    explicit Sonda(const char* programa = DRAVIK_SONDA)
        : Sonda(std::vector<std::string>{programa, "--servidor"}) {}
    // The server started by that command, told `escopo` first (by default, this program's global
    // scope, as the program tells it its own).
    explicit Sonda(std::vector<std::string> comando, std::optional<std::string> escopo = std::nullopt) {
        int entrada[2], saida[2];
        if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(saida, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
        posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (std::string& a : comando)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (::posix_spawnp(&pid_, argv[0], &acoes, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&acoes);
        ::close(entrada[0]);
        ::close(saida[1]);
        pedidos_ = entrada[1];
        respostas_ = saida[0];
        // First, as the program does, the libraries of this program's global scope.
        if (!escopo) {
            escopo = "escopo";
            for (const std::string& b : escopo_global::Bibliotecas())
                *escopo += ' ' + Codificado(b);
        }
        *escopo += '\n';
        if (::write(pedidos_, escopo->data(), escopo->size()) != static_cast<ssize_t>(escopo->size()))
            ADD_FAILURE() << "the scope was not written";
    }
    ~Sonda() {
        FecharPedidos();
        ::close(respostas_);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    bool Iniciada() const { return pid_ > 0; }
    // Whether the server ended within that time with that status; reaped then.
    bool TerminouCom(int codigo, std::chrono::milliseconds tempo) {
        int estado = 0;
        for (const auto prazo = Relogio::now() + tempo; Relogio::now() < prazo;
             std::this_thread::sleep_for(10ms))
            if (::waitpid(pid_, &estado, WNOHANG) == pid_) {
                pid_ = -1;
                return WIFEXITED(estado) && WEXITSTATUS(estado) == codigo;
            }
        return false;
    }
    void Pedir(int indice, const fs::path& pacote, int ms = 20000) {
        const std::string linha =
            std::to_string(indice) + ' ' + std::to_string(ms) + ' ' + Codificado(pacote.string()) + '\n';
        ASSERT_EQ(::write(pedidos_, linha.data(), linha.size()), static_cast<ssize_t>(linha.size()));
    }
    // The next answer "<index> <verdict>", or empty when none comes in that time. The files a
    // verdict rests on, said before it, are kept by its index.
    std::string Resposta(std::chrono::milliseconds tempo = 30s) {
        const auto prazo = Relogio::now() + tempo;
        for (;;) {
            if (const auto fim = lido_.find('\n'); fim != std::string::npos) {
                std::string linha = lido_.substr(0, fim);
                lido_.erase(0, fim + 1);
                const std::size_t espaco = linha.find(' ');
                if (espaco != std::string::npos && linha.compare(espaco, 10, " arquivos ") == 0) {
                    arquivos[linha.substr(0, espaco)] = linha.substr(espaco + 10);
                    continue;
                }
                if (espaco != std::string::npos &&
                    linha.compare(espaco, std::string::npos, " incompleto") == 0) {
                    incompletos.insert(linha.substr(0, espaco));
                    continue;
                }
                if (linha == "pronto") {
                    pronta = true;
                    continue;
                }
                if (linha.rfind("registro ausente ", 0) == 0) {
                    semRegistro = linha.substr(17);
                    continue;
                }
                return linha;
            }
            const auto falta = std::chrono::duration_cast<std::chrono::milliseconds>(prazo - Relogio::now());
            if (falta.count() <= 0)
                return {};
            pollfd p{respostas_, POLLIN, 0};
            if (::poll(&p, 1, static_cast<int>(falta.count())) <= 0)
                continue;
            char bloco[1024];
            const ssize_t n = ::read(respostas_, bloco, sizeof bloco);
            if (n <= 0)
                return {};
            lido_.append(bloco, static_cast<std::size_t>(n));
        }
    }
    // The next `n` answers by their index (the verdict after it); an answer that does not come is
    // a failure.
    std::map<std::string, std::string> Respostas(int n) {
        std::map<std::string, std::string> r;
        for (int i = 0; i < n; ++i) {
            const std::string linha = Resposta();
            EXPECT_FALSE(linha.empty()) << "answer " << i << " of " << n << " did not come";
            r[linha.substr(0, linha.find(' '))] = linha.substr(linha.find(' ') + 1);
        }
        return r;
    }
    void FecharPedidos() {
        if (pedidos_ >= 0)
            ::close(pedidos_);
        pedidos_ = -1;
    }
    // Whether the server ended within that time; reaped then.
    bool Terminou(std::chrono::milliseconds tempo) {
        for (const auto prazo = Relogio::now() + tempo; Relogio::now() < prazo;
             std::this_thread::sleep_for(10ms))
            if (::waitpid(pid_, nullptr, WNOHANG) == pid_) {
                pid_ = -1;
                return true;
            }
        return false;
    }

    std::map<std::string, std::string> arquivos;
    std::set<std::string> incompletos; // indexes said to rest on a log the package took away
    std::string semRegistro;           // why the probe has no log, as it said it
    bool pronta = false;               // it said it runs

private:
    pid_t pid_ = -1;
    int pedidos_ = -1;
    int respostas_ = -1;
    std::string lido_;
};

std::string Bytes(const char* arquivo) {
    return teste::Ler(fs::path(arquivo));
}

// Loads: with the libraries it brought beside this program's (Qt's widgets, which this program
// does not map), named after it.
bool Carrega(const std::string& veredito) {
    return veredito == "carrega" || veredito.rfind("carrega ", 0) == 0;
}

bool Derruba(const std::string& veredito) {
    return (veredito.rfind("sinal ", 0) == 0 || veredito.rfind("codigo ", 0) == 0) && veredito != "codigo 0";
}

class SondaTest : public ::testing::Test {
protected:
    void SetUp() override {
        char modelo[] = "/tmp/dravik-sonda-XXXXXX";
        ASSERT_NE(::mkdtemp(modelo), nullptr);
        pasta = modelo;
    }
    void TearDown() override {
        std::error_code e;
        fs::remove_all(pasta, e);
    }
    fs::path pasta;
};

// One request after the other to one server, each answered before the next: a worker that probed
// a package before, and may have been spoilt by it, never decides against the next one; a package
// ending its process, even with 0, is no package that loads; one that loads names the libraries it
// brought of its own; and a path already loaded once, rewritten in place since, is loaded again by
// a process that never held it.
TEST_F(SondaTest, EachVerdictIsWhatAFreshProcessWouldSayOfThePackageAlone) {
    Sonda sonda;
    ASSERT_TRUE(sonda.Iniciada());
    const fs::path bom = pasta / "Bom.so";
    const fs::path comQuebra = pasta / "Nova\nlinha %.so";
    const fs::path trocado = pasta / "Trocado.so";
    teste::Escrever(bom, Bytes(PACOTE_BOM));
    teste::Escrever(comQuebra, Bytes(PACOTE_BOM));
    std::string bytesBom = Bytes(PACOTE_BOM);
    std::string bytesMau = Bytes(PACOTE_MORRE);
    const std::size_t tamanho = std::max(bytesBom.size(), bytesMau.size());
    bytesBom.resize(tamanho, '\0');
    bytesMau.resize(tamanho, '\0');
    teste::Escrever(trocado, bytesBom);
    const fs::path marcas = pasta / "dravik_sonda fim" / "dravik_sonda inicio" / "Bom.so";
    fs::create_directories(marcas.parent_path());
    teste::Escrever(marcas, Bytes(PACOTE_BOM));
    const auto carrega = Carrega;
    const struct {
        const char* caso;
        fs::path pacote;
        std::function<bool(const std::string&)> esperado;
        bool reescrito;        // rewritten in place to a dying package first
        fs::path arquivo = {}; // among the files the verdict rests on
    } casos[] = {
        {"spoils its process for the next one", PACOTE_ESGOTA, carrega, false},
        {"a whole package after it", bom, carrega, false},
        {"dies in its initialiser", PACOTE_MORRE, Derruba, false},
        {"ends its process with 0", PACOTE_SAI, [](const std::string& v) { return v == "codigo 0"; }, false},
        // The code a worker ends with when its answers cannot go: said as the package's own.
        {"ends its process with 125", PACOTE_SAI125, [](const std::string& v) { return v == "codigo 125"; },
         false},
        // The loader names the folder in its own lines: no mark of the probe's.
        {"in folders named as the probe's marks", marcas, carrega, false},
        {"no such file", pasta / "Nada.so", [](const std::string& v) { return v.rfind("recusa ", 0) == 0; },
         false},
        {"a line break and a percent sign in its path", comQuebra, carrega, false},
        {"whole", trocado, carrega, false},
        // Named as the loader found it, through the package's RUNPATH.
        // Resting on it, as the loader found it through the package's RUNPATH.
        {"brings a library of its own", PACOTE_PROPRIO, carrega, false, BIBLIOTECA_PROPRIA},
        {"the same file rewritten in place to a dying one", trocado, Derruba, true},
    };
    int indice = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.reescrito) {
            std::FILE* f = std::fopen(trocado.c_str(), "r+b");
            ASSERT_NE(f, nullptr);
            ASSERT_EQ(std::fwrite(bytesMau.data(), 1, bytesMau.size(), f), bytesMau.size());
            std::fclose(f);
        }
        sonda.Pedir(indice, c.pacote);
        const std::string resposta = sonda.Resposta();
        const std::string prefixo = std::to_string(indice) + ' ';
        ASSERT_EQ(resposta.rfind(prefixo, 0), 0u) << resposta;
        EXPECT_TRUE(c.esperado(resposta.substr(prefixo.size()))) << resposta;
        if (!c.arquivo.empty()) {
            const std::string& arquivos = sonda.arquivos[std::to_string(indice)];
            bool achado = false;
            for (std::size_t i = 0; i != std::string::npos && !achado;) {
                const std::size_t fim = arquivos.find(' ', i);
                std::error_code e;
                achado = fs::equivalent(arquivos.substr(i, fim == std::string::npos ? fim : fim - i),
                                        c.arquivo, e);
                i = fim == std::string::npos ? fim : fim + 1;
            }
            EXPECT_TRUE(achado) << arquivos;
        }
        ++indice;
    }
}

// A package that hangs is cut at its own time, and the ones asked with it are answered meanwhile.
TEST_F(SondaTest, AHangingPackageIsCutAtItsTimeWhileTheOthersAreAnswered) {
    Sonda sonda;
    ASSERT_TRUE(sonda.Iniciada());
    const auto inicio = Relogio::now();
    sonda.Pedir(0, PACOTE_DEMORA, 4000);
    for (int i = 1; i <= 3; ++i) {
        const fs::path copia = pasta / ("Bom" + std::to_string(i) + ".so");
        teste::Escrever(copia, Bytes(PACOTE_BOM));
        sonda.Pedir(i, copia);
    }
    std::map<std::string, std::string> respostas;
    for (int i = 0; i < 4; ++i) {
        const std::string r = sonda.Resposta();
        ASSERT_FALSE(r.empty());
        respostas[r.substr(0, r.find(' '))] = r.substr(r.find(' ') + 1);
        // On one processor the probe has one worker, which the hanging package holds to its end.
        if (i < 3 && ::sysconf(_SC_NPROCESSORS_ONLN) > 1) {
            EXPECT_EQ(respostas.count("0"), 0u) << "the hanging one came before the others";
        }
    }
    EXPECT_EQ(respostas["0"], "tempo");
    for (const char* i : {"1", "2", "3"})
        EXPECT_TRUE(Carrega(respostas[i])) << i << ": " << respostas[i];
    EXPECT_LT(Relogio::now() - inicio, 15s);
}

// The end of the requests ends the server, and with it every worker, even one in a package that
// would hang for a minute: nothing the probe started is left running.
TEST_F(SondaTest, TheEndOfTheRequestsEndsEveryProcessTheProbeMade) {
    // Whatever the probe leaves behind becomes this process's to reap.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    {
        Sonda sonda;
        ASSERT_TRUE(sonda.Iniciada());
        const fs::path bom = pasta / "Bom.so";
        teste::Escrever(bom, Bytes(PACOTE_BOM));
        sonda.Pedir(0, PACOTE_DEMORA, 60000);
        sonda.Pedir(1, bom);
        const std::string resposta = sonda.Resposta();
        EXPECT_EQ(resposta.rfind("1 carrega", 0), 0u) << resposta;
        sonda.FecharPedidos();
        EXPECT_TRUE(sonda.Terminou(5s));
    }
    bool sobrou = false;
    for (const auto prazo = Relogio::now() + 5s;;) {
        const pid_t pid = ::waitpid(-1, nullptr, WNOHANG);
        if (pid < 0)
            break; // no child left
        if (pid == 0 && Relogio::now() >= prazo) {
            sobrou = true;
            break;
        }
        if (pid == 0)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(sobrou) << "a process of the probe outlived it";
    // What outlived it ends here, not with the test run.
    for (const auto& e : fs::directory_iterator("/proc")) {
        const std::string nome = e.path().filename().string();
        if (nome.empty() ||
            !std::all_of(nome.begin(), nome.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        // A process that ends while it is read (any of the machine's) reads as nothing.
        std::string estado;
        if (const int d = ::open((e.path() / "stat").c_str(), O_RDONLY | O_CLOEXEC); d >= 0) {
            char bloco[1024];
            const ssize_t n = ::read(d, bloco, sizeof bloco);
            ::close(d);
            if (n > 0)
                estado.assign(bloco, static_cast<std::size_t>(n));
        }
        const auto fim = estado.rfind(')');
        if (fim == std::string::npos)
            continue;
        char tipo = 0;
        long pai = 0;
        if (std::sscanf(estado.c_str() + fim + 1, " %c %ld", &tipo, &pai) == 2 && pai == ::getpid()) {
            const pid_t filho = static_cast<pid_t>(std::stol(nome));
            ::kill(filho, SIGKILL);
            ::waitpid(filho, nullptr, 0);
        }
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// What lies in a folder, by name.
std::set<std::string> Conteudo(const fs::path& pasta) {
    std::set<std::string> r;
    std::error_code e;
    for (const auto& entrada : fs::directory_iterator(pasta, e))
        r.insert(entrada.path().filename().string());
    return r;
}

// Whatever limit of descriptors the probe starts under (a desktop's soft 1,024 of a higher hard limit,
// lower ones down to what a program can start with, one at the top it keeps for itself, a hard limit
// as low as the soft one), it starts, keeps the loader's log and judges as under a high limit: a whole
// package loads, with the files its load rested on, a dying one is refused; and once its requests end,
// nothing it made is left in the temporary folder.
TEST_F(SondaTest, ItJudgesAlikeUnderEveryLimitOfDescriptors) {
    rlimit limite{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limite), 0);
    const std::string duro = limite.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(limite.rlim_max);
    const fs::path temporaria = pasta / "tmp";
    fs::create_directories(temporaria);
    const std::vector<std::string> limites = {"64:" + duro,   "256:" + duro,  "1024:" + duro,
                                              "8192:" + duro, "8193:" + duro, duro + ':' + duro,
                                              "64:64",        "256:256",      "1024:1024"};
    for (const std::string& l : limites) {
        SCOPED_TRACE(l);
        {
            Sonda sonda({"prlimit", "--nofile=" + l, "--", "env", "TMPDIR=" + temporaria.string(),
                         DRAVIK_SONDA, "--servidor"});
            ASSERT_TRUE(sonda.Iniciada());
            sonda.Pedir(0, PACOTE_BOM);
            sonda.Pedir(1, PACOTE_MORRE);
            std::map<std::string, std::string> respostas = sonda.Respostas(2);
            EXPECT_TRUE(sonda.pronta);
            EXPECT_TRUE(Carrega(respostas["0"])) << respostas["0"];
            EXPECT_TRUE(Derruba(respostas["1"])) << respostas["1"];
            EXPECT_EQ(sonda.semRegistro, "");
            EXPECT_TRUE(sonda.incompletos.empty());
            EXPECT_FALSE(sonda.arquivos["0"].empty());
            sonda.FecharPedidos();
            EXPECT_TRUE(sonda.Terminou(10s));
        }
        EXPECT_EQ(Conteudo(temporaria), std::set<std::string>{});
    }
}

// A server whose loader cannot start it (a library it is told to put in its global scope dies as it
// is mapped) never says it runs, answers nothing and leaves nothing in the temporary folder.
TEST_F(SondaTest, AServerThatCannotStartLeavesNothingBehind) {
    const fs::path temporaria = pasta / "tmp";
    fs::create_directories(temporaria);
    Sonda sonda({"env", "TMPDIR=" + temporaria.string(), DRAVIK_SONDA, "--servidor"},
                "escopo " + Codificado(PACOTE_MORRE));
    ASSERT_TRUE(sonda.Iniciada());
    sonda.Pedir(0, PACOTE_BOM);
    EXPECT_EQ(sonda.Resposta(20s), "");
    EXPECT_FALSE(sonda.pronta);
    EXPECT_TRUE(sonda.Terminou(10s));
    // The one that removes it runs on its own: a moment.
    for (const auto prazo = Relogio::now() + 20s; !Conteudo(temporaria).empty() && Relogio::now() < prazo;)
        std::this_thread::sleep_for(20ms);
    EXPECT_EQ(Conteudo(temporaria), std::set<std::string>{});
}

std::string Decodificado(const std::string& s) {
    std::string r;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            r.push_back(static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            r.push_back(s[i]);
        }
    }
    return r;
}

// The files an answer's "arquivos" line names.
std::set<std::string> Arquivos(const std::string& linha) {
    std::set<std::string> r;
    for (std::size_t i = 0; i < linha.size();) {
        std::size_t fim = linha.find(' ', i);
        if (fim == std::string::npos)
            fim = linha.size();
        if (fim > i)
            r.insert(Decodificado(linha.substr(i, fim - i)));
        i = fim + 1;
    }
    return r;
}

// Run again by Tentados, with the loader's log on: loads the package DRAVIK_TESTE_CARREGAR names.
TEST(SondaCarga, DISABLED_Carregar) {
    const char* pacote = std::getenv("DRAVIK_TESTE_CARREGAR");
    ASSERT_NE(pacote, nullptr);
    EXPECT_NE(::dlopen(pacote, RTLD_NOW | RTLD_LOCAL), nullptr) << ::dlerror();
}

// Every name the loader tries for `biblioteca` when a process of its own loads `pacote`, as its own
// log says.
std::set<std::string> Tentados(const fs::path& pasta, const fs::path& pacote, const std::string& biblioteca) {
    const fs::path registro = pasta / "carga";
    std::vector<std::string> ambiente;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "LD_DEBUG", 8) != 0)
            ambiente.emplace_back(*e);
    ambiente.push_back("LD_DEBUG=libs");
    ambiente.push_back("LD_DEBUG_OUTPUT=" + registro.string());
    ambiente.push_back("DRAVIK_TESTE_CARREGAR=" + pacote.string());
    std::vector<char*> envp;
    for (std::string& a : ambiente)
        envp.push_back(a.data());
    envp.push_back(nullptr);
    std::string programa = fs::read_symlink("/proc/self/exe").string();
    std::string filtro = "--gtest_filter=SondaCarga.DISABLED_Carregar";
    std::string desabilitados = "--gtest_also_run_disabled_tests";
    char* argv[] = {programa.data(), filtro.data(), desabilitados.data(), nullptr};
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int r = ::posix_spawn(&pid, programa.c_str(), &acoes, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&acoes);
    std::set<std::string> tentados;
    if (r != 0) {
        ADD_FAILURE() << "the loading run did not start";
        return tentados;
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "the loading run failed";
    std::istringstream linhas(teste::Ler(fs::path(registro.string() + '.' + std::to_string(pid))));
    constexpr char kTentado[] = ":\t  trying file=";
    for (std::string linha; std::getline(linhas, linha);)
        if (const std::size_t em = linha.find(kTentado); em != std::string::npos) {
            const std::string arquivo = linha.substr(em + std::strlen(kTentado));
            if (fs::path(arquivo).filename() == biblioteca)
                tentados.insert(arquivo);
        }
    EXPECT_GT(tentados.size(), 1u) << "the loader searched for " << biblioteca << " nowhere";
    return tentados;
}

// The names tried that the verdict's files do not cover: each is there itself, or a folder on its way
// that is missing (a file turning up at the name would make it).
std::vector<std::string> Descobertos(const std::set<std::string>& tentados,
                                     const std::set<std::string>& arquivos) {
    std::vector<std::string> r;
    for (const std::string& t : tentados) {
        bool coberto = arquivos.count(t) != 0;
        for (const std::string& a : arquivos) {
            std::error_code e;
            if (t.rfind(a + '/', 0) == 0 && !fs::exists(a, e))
                coberto = true;
        }
        if (!coberto)
            r.push_back(t);
    }
    return r;
}

// Every processor kept busy by processes of its own while it lives.
class Carga {
public:
    explicit Carga(bool ligada) {
        for (long n = ligada ? ::sysconf(_SC_NPROCESSORS_ONLN) : 0; n > 0; --n) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::prctl(PR_SET_PDEATHSIG, SIGKILL);
                for (;;)
                    asm volatile("");
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~Carga() {
        for (const pid_t pid : pids_) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }

private:
    std::vector<pid_t> pids_;
};

// Packages whose library the loader looks for in several places: one of its own in the second of its
// RUNPATH folders, a system one after the folder above its own.
struct Procuras {
    fs::path propria, sistema;
    std::set<std::string> tentadosPropria, tentadosSistema;
};

Procuras PrepararProcuras(const fs::path& pasta) {
    Procuras p;
    fs::create_directories(pasta / "propria/lib9a");
    fs::create_directories(pasta / "propria/lib9");
    fs::copy_file(PACOTE_BUSCA, pasta / "propria/ModBusca.so");
    fs::copy_file(BIBLIOTECA_PROPRIA, pasta / "propria/lib9/libdravik_teste_propria.so");
    p.propria = pasta / "propria/ModBusca.so";
    p.tentadosPropria = Tentados(pasta, p.propria, "libdravik_teste_propria.so");
#ifdef PACOTE_JANSSON
    fs::create_directories(pasta / "sistema/Modulos");
    fs::copy_file(PACOTE_JANSSON, pasta / "sistema/Modulos/ModJansson.so");
    p.sistema = pasta / "sistema/Modulos/ModJansson.so";
    p.tentadosSistema = Tentados(pasta, p.sistema, "libjansson.so.4");
#endif
    return p;
}

// The verdict of request `indice` loads and names every place the loader tried.
void ConfereVeredito(Sonda& sonda, const std::string& indice, const std::string& resposta,
                     const std::set<std::string>& tentados) {
    EXPECT_TRUE(Carrega(resposta.substr(resposta.find(' ') + 1))) << resposta;
    EXPECT_EQ(sonda.incompletos.count(indice), 0u) << indice;
    const std::vector<std::string> faltam = Descobertos(tentados, Arquivos(sonda.arquivos[indice]));
    EXPECT_TRUE(faltam.empty()) << "request " << indice << " missed " << faltam.size() << " of "
                                << tentados.size() << ", first " << (faltam.empty() ? "" : faltam[0])
                                << "; it named " << sonda.arquivos[indice];
}

// Each verdict names every place the loader tried for the package's library, whatever the order in
// which the server reads the worker's log and its answer: with the server held up right after it
// hands over each request (the worker through the load before the server reads a line of it), and
// with every processor of the machine busy.
TEST_F(SondaTest, EachVerdictNamesEveryPlaceTheLoaderTriedWhateverTheOrderOfReading) {
    const Procuras procuras = PrepararProcuras(pasta);
    const struct {
        const char* caso;
        const char* sonda;
        bool carga;
    } casos[] = {
        {"the probe", DRAVIK_SONDA, false},
        {"the probe held up after each request", DRAVIK_SONDA_LENTA, false},
        {"the probe on a busy machine", DRAVIK_SONDA, true},
        {"the probe held up after each request on a busy machine", DRAVIK_SONDA_LENTA, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const Carga carga(c.carga);
        Sonda sonda(c.sonda);
        ASSERT_TRUE(sonda.Iniciada());
        std::map<std::string, const std::set<std::string>*> pedidos;
        for (int i = 0; i < 12; ++i) {
            const bool sistema = i % 2 == 1 && !procuras.sistema.empty();
            sonda.Pedir(i, sistema ? procuras.sistema : procuras.propria);
            pedidos[std::to_string(i)] = sistema ? &procuras.tentadosSistema : &procuras.tentadosPropria;
        }
        for (std::size_t n = 0; n < pedidos.size(); ++n) {
            const std::string resposta = sonda.Resposta(60s);
            ASSERT_FALSE(resposta.empty());
            const std::string indice = resposta.substr(0, resposta.find(' '));
            ASSERT_EQ(pedidos.count(indice), 1u) << resposta;
            ConfereVeredito(sonda, indice, resposta, *pedidos[indice]);
        }
    }
}

// Where no temporary folder can hold the loader's log (each made read-only where it is, in a mount
// namespace of the test's own: what lies there, the probe itself perhaps, stays), the probe still
// judges each package, and says that no verdict rests on a whole log: none is kept. It says why
// before anything else.
TEST_F(SondaTest, WithNoFolderForItsLogNoVerdictIsKept) {
    const std::string montar =
        "unset TMPDIR; for d in /tmp /dev/shm /var/tmp; do [ -d $d ] || continue; "
        "mount --bind $d $d && mount -o remount,bind,ro $d || exit 99; done; exec \"$0\" --servidor";
    {
        Sonda ensaio(
            {"unshare", "--mount", "--", "sh", "-c", montar.substr(0, montar.find("exec")) + "exit 0"});
        if (!ensaio.Iniciada() || !ensaio.TerminouCom(0, 20s))
            GTEST_SKIP() << "no mount namespace of the test's own can be made here";
    }
    Sonda sonda({"unshare", "--mount", "--", "sh", "-c", montar, DRAVIK_SONDA});
    ASSERT_TRUE(sonda.Iniciada());
    sonda.Pedir(0, PACOTE_BOM);
    sonda.Pedir(1, PACOTE_MORRE);
    std::map<std::string, std::string> respostas = sonda.Respostas(2);
    EXPECT_TRUE(Carrega(respostas["0"])) << respostas["0"];
    EXPECT_TRUE(Derruba(respostas["1"])) << respostas["1"];
    EXPECT_EQ(sonda.incompletos, (std::set<std::string>{"0", "1"}));
    EXPECT_EQ(sonda.semRegistro, "Sistema de arquivos somente leitura");
}

#ifdef PACOTE_JANSSON
// A package's standard error is its own to silence, close or put its own log on: the loader's log is
// elsewhere, whole (it names every place the loader tried for the system library that a library the
// package loads needs, the very places it names for a package that leaves its standard error alone),
// and nothing of it reaches the package's log. The next package in
// the same worker is recorded whole too. A package that takes the loader's log itself away gets a
// verdict said to hold for this run only, judged alone in a fresh worker when another package came
// before it there; its worker takes no other package.
TEST_F(SondaTest, APackagesStandardErrorIsItsOwnAndALogTakenAwayIsSaid) {
    const Procuras procuras = PrepararProcuras(pasta);
    fs::create_directories(pasta / "erro/Modulos");
    const auto Copia = [this](const char* de) {
        const fs::path para = pasta / "erro/Modulos" / fs::path(de).filename();
        fs::copy_file(de, para);
        return para;
    };
    fs::create_directories(pasta / "erro/Modulos/erro");
    fs::copy_file(BIBLIOTECA_ERRO_JANSSON, pasta / "erro/Modulos/erro/libdravik_teste_jansson.so");
    const fs::path nada = Copia(PACOTE_ERRO_NADA);
    const std::set<std::string> tentados = Tentados(pasta, nada, "libjansson.so.4");
    // What its verdict rests on: what the one leaving its standard error alone rests on, every name
    // the loader tries for its own library, or a log it took away.
    enum class Registro { ComoONada, Tentados, Tirado };
    using enum Registro;
    const struct {
        const char* caso;
        fs::path pacote;
        Registro registro;
    } passos[] = {
        {"leaves its standard error alone", nada, ComoONada},
        {"puts /dev/null at its standard error", Copia(PACOTE_ERRO_SILENCIA), ComoONada},
        {"closes its standard error", Copia(PACOTE_ERRO_FECHA), ComoONada},
        {"opens a log of its own at its standard error", Copia(PACOTE_ERRO_PROPRIO), ComoONada},
        {"only silences its standard error", Copia(PACOTE_ERRO_SO_SILENCIA), Tentados},
        {"the next package in that worker", procuras.propria, Tentados},
        {"takes the loader's log away after another package in its worker", Copia(PACOTE_ERRO_TOMA_REGISTRO),
         Tirado},
        {"the package after it", procuras.propria, Tentados},
    };
    Sonda sonda;
    ASSERT_TRUE(sonda.Iniciada());
    const std::set<std::string> nenhum;
    std::set<std::string> doNada;
    int indice = 0;
    for (const auto& p : passos) {
        SCOPED_TRACE(p.caso);
        sonda.Pedir(indice, p.pacote);
        const std::string resposta = sonda.Resposta();
        const std::string i = std::to_string(indice++);
        ASSERT_EQ(resposta.rfind(i + ' ', 0), 0u) << resposta;
        EXPECT_TRUE(Carrega(resposta.substr(i.size() + 1))) << resposta;
        EXPECT_EQ(sonda.incompletos.count(i), p.registro == Tirado ? 1u : 0u);
        const std::set<std::string> arquivos = Arquivos(sonda.arquivos[i]);
        if (p.pacote == nada) {
            doNada = arquivos;
            ConfereVeredito(sonda, i, resposta, tentados);
        } else if (p.registro == ComoONada) {
            EXPECT_EQ(arquivos, doNada);
        } else if (p.registro == Tentados) {
            ConfereVeredito(sonda, i, resposta,
                            p.pacote == procuras.propria ? procuras.tentadosPropria : nenhum);
        }
        // Each request answered once: one probed again alone gives one verdict.
        EXPECT_EQ(sonda.Resposta(200ms), "");
    }
    EXPECT_EQ(teste::Ler(pasta / "erro/Modulos/epro.log"), "registro do pacote\n");
}

// What a package does to descriptors it did not open, before a library's search, is said as its own
// doing, and the loader's log is neither lost unseen nor leaked into the package's files: closing the
// loader's log, then meeting a dying library (its death is not kept, the log being gone); closing every
// descriptor from 3 up and opening a log of its own (which gets no line of the loader's); putting its
// log over every descriptor it may use; writing the probe's marks into the loader's log (which hides
// nothing: each request's marks bear a word of their own); writing into every descriptor it finds
// open. Each in a server of its own.
TEST_F(SondaTest, WhatAPackageDoesToDescriptorsItDidNotOpenIsSaidAsItsOwnDoing) {
    const auto Instalar = [this](const std::string& nome, const char* pacote, bool morre) {
        const fs::path raiz = pasta / nome;
        fs::create_directories(raiz / "Modulos/erro");
        fs::copy_file(BIBLIOTECA_ERRO_JANSSON, raiz / "Modulos/erro/libdravik_teste_jansson.so");
        // Where that library's RUNPATH looks first, before the system's.
        if (morre)
            fs::copy_file(BIBLIOTECA_JANSSON_MORRE, raiz / "libjansson.so.4");
        const fs::path p = raiz / "Modulos" / fs::path(pacote).filename();
        fs::copy_file(pacote, p);
        return p;
    };
    const auto Escreve = [](const std::string& v) { return v == "escreve"; };
    const auto Descritores = [](const std::string& v) { return v == "descritores"; };
    const struct {
        const char* caso;
        const char* pacote;
        bool morre;
        std::function<bool(const std::string&)> veredito;
        bool incompleto;
        bool todosOsLugares;      // names every place the loader tried for libjansson.so.4
        const char* proprio = ""; // the log of its own, "<id>.log"
    } casos[] = {
        {"leaves its descriptors alone and meets a dying library", PACOTE_ERRO_NADA, true, Derruba, false,
         false},
        {"closes the loader's log and meets a dying library", PACOTE_ERRO_TOMA_REGISTRO, true, Derruba, true,
         false},
        {"closes every descriptor from 3 up and opens its own log", PACOTE_ERRO_CERRA, false, Descritores,
         true, false, "ecer"},
        // With no descriptor left, the library cannot even be opened: nothing is searched.
        {"puts its own log over every descriptor", PACOTE_ERRO_DUPLICA, false, Descritores, false, false,
         "edup"},
        {"writes the probe's marks into the log", PACOTE_ERRO_FORJA, false, Escreve, false, true},
        {"writes into every descriptor it finds", PACOTE_ERRO_ESCREVE, false, Escreve, false, true},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const fs::path pacote = Instalar(std::to_string(n++), c.pacote, c.morre);
        Sonda sonda;
        ASSERT_TRUE(sonda.Iniciada());
        sonda.Pedir(0, pacote);
        const std::string resposta = sonda.Resposta();
        ASSERT_EQ(resposta.rfind("0 ", 0), 0u) << resposta;
        EXPECT_TRUE(c.veredito(resposta.substr(2))) << resposta;
        EXPECT_EQ(sonda.incompletos.count("0"), c.incompleto ? 1u : 0u);
        if (c.todosOsLugares) {
            // As for the one leaving its descriptors alone, loaded alone from the same folder.
            const fs::path nada = pacote.parent_path() / "ModErroNADA.so";
            fs::copy_file(PACOTE_ERRO_NADA, nada);
            const std::set<std::string> tentados = Tentados(pasta, nada, "libjansson.so.4");
            const std::vector<std::string> faltam = Descobertos(tentados, Arquivos(sonda.arquivos["0"]));
            EXPECT_TRUE(faltam.empty()) << "missed " << faltam.size() << " of " << tentados.size();
        }
        if (*c.proprio != '\0') {
            EXPECT_EQ(teste::Ler(pacote.parent_path() / (std::string(c.proprio) + ".log")),
                      "registro do pacote\n");
        }
    }
}

// A package whose load goes on after its request ended (a thread of its own that loads a library
// later, a timer whose signal does) leaves a worker whose process is not the one it was: the
// package's verdict is not taken whole while its thread still runs, and the next package, needing
// the same library, is judged in a fresh worker, naming every place the loader tried for it. One
// worker, so that the packages follow one another in it.
TEST_F(SondaTest, ALoadThatGoesOnAfterItsRequestSpoilsNoOtherVerdict) {
    // The packages' widget library in this program's global scope, as in the program's: their own
    // load then searches for nothing, and a worker goes on to the next package.
    ASSERT_NE(::dlopen("libQt6Widgets.so.6", RTLD_NOW | RTLD_GLOBAL), nullptr) << ::dlerror();
    fs::create_directories(pasta / "Modulos/erro");
    fs::copy_file(BIBLIOTECA_ERRO_JANSSON, pasta / "Modulos/erro/libdravik_teste_jansson.so");
    const fs::path nada = pasta / "Modulos/ModErroNADA.so";
    fs::copy_file(PACOTE_ERRO_NADA, nada);
    const std::set<std::string> tentados = Tentados(pasta, nada, "libjansson.so.4");
    const struct {
        const char* caso;
        const char* pacote;
        std::chrono::milliseconds espera; // before the next package is asked
    } casos[] = {
        // Asked once the thread has loaded it, after the first request's end.
        {"a thread", PACOTE_ERRO_FIO, 600ms},
        {"a timer", PACOTE_ERRO_ALARME, 1500ms},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        const fs::path pacote = pasta / "Modulos" / fs::path(c.pacote).filename();
        fs::copy_file(c.pacote, pacote, fs::copy_options::overwrite_existing);
        Sonda sonda(DRAVIK_SONDA_LENTA);
        ASSERT_TRUE(sonda.Iniciada());
        sonda.Pedir(0, pacote);
        const std::string primeiro = sonda.Resposta();
        EXPECT_TRUE(Carrega(primeiro.substr(2))) << primeiro;
        // Whole only with what its thread loaded (it was done by then).
        if (sonda.incompletos.count("0") == 0 && std::string(c.caso) == "a thread") {
            EXPECT_TRUE(Descobertos(tentados, Arquivos(sonda.arquivos["0"])).empty()) << sonda.arquivos["0"];
        }
        std::this_thread::sleep_for(c.espera);
        sonda.Pedir(1, nada);
        const std::string segundo = sonda.Resposta();
        ASSERT_EQ(segundo.rfind("1 ", 0), 0u) << segundo;
        ConfereVeredito(sonda, "1", segundo, tentados);
    }
}
#endif

// A package held in a worker after another one there, hanging: said out of time once its time is up,
// not probed again alone for another time as a crash would be.
TEST_F(SondaTest, AHangingPackageAfterAnotherInItsWorkerCostsOneTimeOut) {
    Sonda sonda(DRAVIK_SONDA_LENTA);
    ASSERT_TRUE(sonda.Iniciada());
    const fs::path bom = pasta / "Bom.so";
    teste::Escrever(bom, Bytes(PACOTE_BOM));
    sonda.Pedir(0, bom);
    EXPECT_TRUE(Carrega(sonda.Resposta().substr(2)));
    const auto inicio = Relogio::now();
    sonda.Pedir(1, PACOTE_DEMORA, 2000);
    EXPECT_EQ(sonda.Resposta(), "1 tempo");
    EXPECT_LT(Relogio::now() - inicio, 3500ms);
    EXPECT_EQ(sonda.incompletos.count("1"), 1u);
}

// While the program does not take its answers (a verdict larger than a pipe holds waits for it), the
// server goes on: a package that loaded within its time is not said out of time because the server
// looked at it only after the program read. A package that waits while a file of its own lies beside
// it is the one the server finds done when the program reads again.
TEST_F(SondaTest, AServerWhoseAnswersWaitForTheProgramJudgesEachPackageOnItsOwnTime) {
    if (::sysconf(_SC_NPROCESSORS_ONLN) < 2)
        GTEST_SKIP() << "one worker on one processor: its packages follow one another";
#ifndef PACOTE_JANSSON
    GTEST_SKIP() << "libjansson.so.4 is not installed";
#else
    // A library search of many long folders: the verdict of a package needing a library of the
    // system is larger than a pipe holds.
    std::string caminhos;
    for (int n = 0; n < 80; ++n) {
        const fs::path p = pasta / "busca" / (std::string(240, 'b') + '-' + std::to_string(n));
        fs::create_directories(p);
        caminhos += (caminhos.empty() ? "" : ":") + p.string();
    }
    const char* antes = std::getenv("LD_LIBRARY_PATH");
    const std::string guardado = antes != nullptr ? antes : "";
    ::setenv("LD_LIBRARY_PATH", caminhos.c_str(), 1);
    Sonda sonda;
    if (antes != nullptr)
        ::setenv("LD_LIBRARY_PATH", guardado.c_str(), 1);
    else
        ::unsetenv("LD_LIBRARY_PATH");
    ASSERT_TRUE(sonda.Iniciada());
    const fs::path lento = pasta / "Lento.so";
    teste::Escrever(lento, Bytes(PACOTE_DEMORA_SE));
    teste::Escrever(pasta / "Lento.so.demora", "");
    // The slow one first: the server looks at its workers from the last made to the first.
    sonda.Pedir(1, lento, 2500);
    sonda.Pedir(0, PACOTE_JANSSON);
    std::this_thread::sleep_for(700ms);
    fs::remove(pasta / "Lento.so.demora");
    // Past the slow one's time, with the first answer not taken.
    std::this_thread::sleep_for(3500ms);
    std::map<std::string, std::string> respostas = sonda.Respostas(2);
    EXPECT_TRUE(Carrega(respostas["0"])) << respostas["0"];
    EXPECT_GT(sonda.arquivos["0"].size(), 64u * 1024u);
    EXPECT_TRUE(Carrega(respostas["1"])) << respostas["1"];
#endif
}

} // namespace
