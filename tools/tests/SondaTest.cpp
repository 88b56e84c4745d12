// The package probe's server, spoken to as the program speaks to it: each verdict is what a fresh
// process would say of the package alone, whatever the worker probed before; a package that hangs
// is cut at its time while the others go on; and the end of the requests ends every process the
// probe made.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>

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
    Sonda() {
        int entrada[2], saida[2];
        if (::pipe2(entrada, O_CLOEXEC) != 0 || ::pipe2(saida, O_CLOEXEC) != 0)
            return;
        posix_spawn_file_actions_t acoes;
        posix_spawn_file_actions_init(&acoes);
        posix_spawn_file_actions_adddup2(&acoes, entrada[0], 0);
        posix_spawn_file_actions_adddup2(&acoes, saida[1], 1);
        posix_spawn_file_actions_addopen(&acoes, 2, "/dev/null", O_WRONLY, 0);
        char programa[] = DRAVIK_SONDA;
        char opcao[] = "--servidor";
        char* argv[] = {programa, opcao, nullptr};
        if (::posix_spawn(&pid_, programa, &acoes, nullptr, argv, environ) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&acoes);
        ::close(entrada[0]);
        ::close(saida[1]);
        pedidos_ = entrada[1];
        respostas_ = saida[0];
        // First, as the program does, the libraries of this program's global scope.
        std::string escopo = "escopo";
        for (const std::string& b : escopo_global::Bibliotecas())
            escopo += ' ' + Codificado(b);
        escopo += '\n';
        if (::write(pedidos_, escopo.data(), escopo.size()) != static_cast<ssize_t>(escopo.size()))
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
        std::ifstream f(e.path() / "stat");
        std::string estado((std::istreambuf_iterator<char>(f)), {});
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

} // namespace
