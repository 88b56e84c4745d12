// The one writer: what lies at the target decides whether it is replaced; nothing is ever written
// through a link, and nothing is left beside the target.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ArquivoComum.h"
#include "NoDisco.h"
#include "PastaNoSistema.h"
#include "SemProc.h"

namespace fs = std::filesystem;
using arquivo::Gravacao;
using arquivo::GravarArquivoComum;

namespace arquivo {
void PrintTo(Gravacao g, std::ostream* os) {
    static const char* const nomes[] = {"Gravado", "NaoComum", "Alheio", "Erro"};
    *os << nomes[static_cast<int>(g)];
}
} // namespace arquivo

namespace {

using teste::Descrever;
using teste::Escrever;
using teste::Ler;
using teste::Nomes;

// Each row runs on the machine's disk, on tmpfs and on a FUSE file system (no unnamed file, no
// one-step renames), in a folder of its own.
class Gravar : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        lugar = std::make_unique<teste::PastaNoSistema>(GetParam());
        if (!lugar->Motivo().empty())
            GTEST_SKIP() << lugar->Motivo();
        pasta = lugar->Pasta();
    }
    void TearDown() override {
        arquivo::detalhe::antesDeTrocar = nullptr;
        arquivo::detalhe::aposTrocar = nullptr;
        arquivo::detalhe::foraDoLugar = nullptr;
        arquivo::detalhe::depoisDeColocar = nullptr;
        arquivo::detalhe::semArquivoSemNome = false;
        arquivo::detalhe::semTrocaUmPasso = false;
        lugar.reset();
    }
    std::unique_ptr<teste::PastaNoSistema> lugar;
    fs::path pasta;
};

INSTANTIATE_TEST_SUITE_P(SistemasDeArquivos, Gravar, ::testing::ValuesIn(teste::kSistemas),
                         teste::NomeDoSistema<::testing::TestParamInfo<const char*>>);

TEST_P(Gravar, OnlyNothingOrAnAllowedRegularFileIsReplaced) {
    struct Caso {
        const char* nome;
        std::function<void(const fs::path& alvo, const fs::path& outro)> preparar;
        bool permite;
        Gravacao esperado;
    };
    std::vector<Caso> casos = {
        {"nothing there", [](auto&, auto&) {}, true, Gravacao::Gravado},
        {"a regular file allowed", [](auto& a, auto&) { Escrever(a, "antigo"); }, true, Gravacao::Gravado},
        {"a regular file refused", [](auto& a, auto&) { Escrever(a, "antigo"); }, false, Gravacao::Alheio},
        {"a link to another file", [](auto& a, auto& o) { fs::create_symlink(o, a); }, true,
         Gravacao::NaoComum},
        {"a dangling link", [](auto& a, auto& o) { fs::create_symlink(o.parent_path() / "sumido", a); }, true,
         Gravacao::NaoComum},
        {"a FIFO", [](auto& a, auto&) { ASSERT_EQ(::mkfifo(a.c_str(), 0600), 0); }, true, Gravacao::NaoComum},
        {"a folder",
         [](auto& a, auto&) {
             fs::create_directory(a);
             Escrever(a / "dentro", "x");
         },
         true, Gravacao::NaoComum},
        {"a link to a device", [](auto& a, auto&) { fs::create_symlink("/dev/null", a); }, true,
         Gravacao::NaoComum},
    };
    // A device node of its own where the system lets the test make one (a privileged user).
    if (const fs::path no = pasta / "no"; ::mknod(no.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        fs::remove(no);
        casos.push_back(
            {"a device",
             [](auto& a, auto&) { ASSERT_EQ(::mknod(a.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); }, true,
             Gravacao::NaoComum});
    }
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path aqui = pasta / std::to_string(n++);
        fs::create_directory(aqui);
        const fs::path alvo = aqui / "Climatizacao.kyexe", outro = aqui / "Outro.dvequip";
        Escrever(outro, "outro grupo");
        ASSERT_NO_FATAL_FAILURE(c.preparar(alvo, outro));
        const std::string antes = Descrever(alvo);
        std::set<std::string> nomes = Nomes(aqui);
        int perguntas = 0;
        const auto pode = [&](const struct stat& st) {
            ++perguntas;
            EXPECT_TRUE(S_ISREG(st.st_mode));
            return c.permite;
        };

        EXPECT_EQ(GravarArquivoComum(alvo, std::string("KyEXE1\0imagem", 13), pode), c.esperado);
        const bool gravado = c.esperado == Gravacao::Gravado;
        EXPECT_EQ(Descrever(alvo), gravado ? "arquivo:" + std::string("KyEXE1\0imagem", 13) : antes);
        EXPECT_EQ(Ler(outro), "outro grupo");
        EXPECT_EQ(perguntas, antes.rfind("arquivo:", 0) == 0 ? 1 : 0); // asked once, about a file only
        nomes.insert(alvo.filename().string());
        if (!gravado && antes == "nada")
            nomes.erase(alvo.filename().string());
        EXPECT_EQ(Nomes(aqui), nomes); // no temporary, nothing made at a link's end
    }
}

// Another program writes the file after the caller allowed it to go and before it is replaced: the
// caller is asked again, and its refusal keeps that program's bytes.
TEST_P(Gravar, AFileChangedMeanwhileIsJudgedAgain) {
    const fs::path alvo = pasta / "D.txt";
    Escrever(alvo, "lido");
    std::vector<std::string> vistos;
    const auto pode = [&](const struct stat& st) {
        vistos.push_back(std::to_string(st.st_size));
        if (vistos.size() == 1)
            Escrever(alvo, "de outro programa");
        return vistos.size() == 1;
    };
    EXPECT_EQ(GravarArquivoComum(alvo, "meu", pode), Gravacao::Alheio);
    EXPECT_EQ(vistos, (std::vector<std::string>{"4", "17"}));
    EXPECT_EQ(Ler(alvo), "de outro programa");
    EXPECT_EQ(Nomes(pasta), std::set<std::string>{"D.txt"});
}

// What another program puts at the target in the moment between the writer's last look and the
// rename: it stays, and the write says so. The caller's rule, where it has one, refuses a file
// changed since it judged it.
std::function<void(const fs::path&)> plantar;

void PlantarUmaVez(const fs::path& destino) {
    if (auto p = std::exchange(plantar, nullptr))
        p(destino);
}

// The writer as a file system lets it work, the writer's seams over the row's own file system:
// 0 an unnamed temporary, 1 a named one, 2 a named one without the one-step renames. Its words.
std::string Forma(int forma) {
    arquivo::detalhe::semArquivoSemNome = forma > 0;
    arquivo::detalhe::semTrocaUmPasso = forma == 2;
    return forma == 0   ? ", unnamed temporary"
           : forma == 1 ? ", named temporary"
                        : ", without the one-step renames";
}

TEST_P(Gravar, WhatArrivesAfterTheLastLookIsKept) {
    struct Caso {
        const char* nome;
        bool existe; // the target holds "lido" when the write starts
        std::function<void(const fs::path& alvo, const fs::path& outro)> plantar;
        bool comRegra; // the caller allows only the file as it judged it
        Gravacao esperado;
    };
    const std::vector<Caso> casos = {
        {"a FIFO", true,
         [](auto& a, auto&) {
             fs::remove(a);
             EXPECT_EQ(::mkfifo(a.c_str(), 0600), 0);
         },
         true, Gravacao::NaoComum},
        {"a link to another file", true,
         [](auto& a, auto& o) {
             fs::remove(a);
             fs::create_symlink(o, a);
         },
         true, Gravacao::NaoComum},
        {"a folder", true,
         [](auto& a, auto&) {
             fs::remove(a);
             fs::create_directory(a);
             Escrever(a / "dentro", "x");
         },
         true, Gravacao::NaoComum},
        {"the file rewritten in place", true, [](auto& a, auto&) { Escrever(a, "de outro programa"); }, true,
         Gravacao::Alheio},
        {"another file renamed over it", true,
         [](auto& a, auto&) {
             Escrever(a.string() + ".novo", "de outro programa");
             fs::rename(a.string() + ".novo", a);
         },
         false, Gravacao::Alheio},
        {"a file where nothing lay", false, [](auto& a, auto&) { Escrever(a, "de outro programa"); }, false,
         Gravacao::Alheio},
        {"a link where nothing lay", false, [](auto& a, auto& o) { fs::create_symlink(o, a); }, false,
         Gravacao::NaoComum},
        {"a FIFO where nothing lay", false, [](auto& a, auto&) { EXPECT_EQ(::mkfifo(a.c_str(), 0600), 0); },
         false, Gravacao::NaoComum},
        {"the file rewritten, any allowed", true, [](auto& a, auto&) { Escrever(a, "de outro programa"); },
         false, Gravacao::Gravado},
    };
    arquivo::detalhe::antesDeTrocar = PlantarUmaVez;
    int n = 0;
    // Where the temporary is unnamed until whole, where it is named, and where the file system
    // knows neither one-step rename: there the file at the target first gets a second name, which
    // takes whatever lies there at that instant, and the rename follows it.
    for (const int sistema : {0, 1, 2})
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(c.nome) + Forma(sistema));
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directory(aqui);
            const fs::path alvo = aqui / "Temperatura.dvdgr", outro = aqui / "Outro.dvdgr";
            Escrever(outro, "outro grupo");
            if (c.existe)
                Escrever(alvo, "lido");
            struct stat julgado {};
            ::lstat(alvo.c_str(), &julgado);
            const auto regra = [&](const struct stat& st) {
                return arquivo::detalhe::MesmaEstampa(st, julgado);
            };
            std::string plantado;
            plantar = [&](const fs::path& d) {
                c.plantar(d, outro);
                plantado = Descrever(d);
            };

            EXPECT_EQ(
                GravarArquivoComum(alvo, "meu",
                                   c.comRegra ? arquivo::PodeSubstituir(regra) : arquivo::PodeSubstituir()),
                c.esperado);
            EXPECT_EQ(plantar, nullptr) << "the hook ran";
            EXPECT_EQ(Descrever(alvo), c.esperado == Gravacao::Gravado ? "arquivo:meu" : plantado);
            EXPECT_EQ(Ler(outro), "outro grupo");
            EXPECT_EQ(Nomes(aqui), (std::set<std::string>{"Outro.dvdgr", "Temperatura.dvdgr"}))
                << "no temporary";
        }
}

// Whether the row's file system knows the exchange: FUSE does not.
bool ComTroca(const char* sistema) {
    return sistema != std::string_view("fuse");
}

// Another program's file arrives before the exchange (or, without it, before the file there moves
// out), so that the writer puts it back; and a second thing arrives right after that step, before
// it goes back: it stays at the target, and the first keeps its bytes under the writer's name,
// which the writer tells.
TEST_P(Gravar, WhatArrivesBeforeTheSwapBackStaysAtTheTarget) {
    const std::vector<
        std::pair<const char*, std::function<void(const fs::path& alvo, const fs::path& outro)>>>
        chegadas = {
            {"a file",
             [](auto& a, auto&) {
                 Escrever(a.string() + ".novo", "do segundo programa");
                 fs::rename(a.string() + ".novo", a);
             }},
            {"a link",
             [](auto& a, auto& o) {
                 fs::remove(a);
                 fs::create_symlink(o, a);
             }},
            {"a FIFO",
             [](auto& a, auto&) {
                 fs::remove(a);
                 EXPECT_EQ(::mkfifo(a.c_str(), 0600), 0);
             }},
        };
    static std::function<void(const fs::path&)> depois;
    arquivo::detalhe::antesDeTrocar = PlantarUmaVez;
    arquivo::detalhe::aposTrocar = [](const fs::path& d) {
        if (auto p = std::exchange(depois, nullptr))
            p(d);
    };
    int n = 0;
    for (const int sistema : {0, 1, 2})
        for (const auto& chegada : chegadas) {
            const auto& chegar = chegada.second;
            SCOPED_TRACE(std::string(chegada.first) + Forma(sistema));
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directory(aqui);
            const fs::path alvo = aqui / "Temperatura.dvdgr", outro = aqui / "Outro.dvdgr";
            Escrever(outro, "outro grupo");
            Escrever(alvo, "lido");
            struct stat julgado {};
            ::lstat(alvo.c_str(), &julgado);
            plantar = [&](const fs::path& d) {
                Escrever(d.string() + ".novo", "do primeiro programa");
                fs::rename(d.string() + ".novo", d);
            };
            std::string chegou;
            depois = [&](const fs::path& d) {
                chegar(d, outro);
                chegou = Descrever(d);
            };
            std::vector<std::string> mantidos;
            arquivo::Avisos avisos;
            avisos.mantido = [&](const std::string& nome) { mantidos.push_back(nome); };
            EXPECT_EQ(GravarArquivoComum(
                          alvo, "meu",
                          [&](const struct stat& st) { return arquivo::detalhe::MesmaEstampa(st, julgado); },
                          std::nullopt, &avisos),
                      Gravacao::Alheio);
            EXPECT_EQ(depois, nullptr) << "the hook ran";
            EXPECT_EQ(Descrever(alvo), chegou);
            EXPECT_EQ(Ler(outro), "outro grupo");
            std::vector<std::string> outros;
            for (const std::string& f : Nomes(aqui))
                if (f != "Outro.dvdgr" && f != "Temperatura.dvdgr")
                    outros.push_back(f);
            ASSERT_EQ(outros.size(), 1u);
            EXPECT_EQ(Descrever(aqui / outros[0]), "arquivo:do primeiro programa");
            EXPECT_EQ(mantidos, std::vector<std::string>{(aqui / outros[0]).string()})
                << "not told where it is";
        }
}

// The ways another program's thing arrives at the target: its own file renamed over whatever lies
// there, a link, a FIFO.
std::vector<std::pair<const char*, std::function<void(const fs::path& alvo, const fs::path& outro)>>>
Chegadas() {
    const auto tirar = [](const fs::path& a) {
        std::error_code e;
        fs::remove(a, e);
    };
    return {
        {"a file",
         [](auto& a, auto&) {
             Escrever(a.string() + ".novo", "de outro programa");
             fs::rename(a.string() + ".novo", a);
         }},
        {"a link",
         [tirar](auto& a, auto& o) {
             tirar(a);
             fs::create_symlink(o, a);
         }},
        {"a FIFO",
         [tirar](auto& a, auto&) {
             tirar(a);
             EXPECT_EQ(::mkfifo(a.c_str(), 0600), 0);
         }},
    };
}

// Without the exchange (FUSE; elsewhere with the one-step renames set aside), the file at the
// target is moved out under a name of the writer's and the written file goes in where nothing lies.
// Another program's file, link or FIFO arriving at each step: before the move (it is moved out,
// found no file judged, and goes back: the write does not happen), while nothing lies at the target
// (it stays; the file judged keeps the writer's name, told), and right after the written file went
// in (it stays; so does the file judged, told). Nothing that arrives is ever replaced, the writer's
// bytes are never claimed written, and nothing lies beside the target that the writer did not tell.
TEST_P(Gravar, WithoutTheExchangeWhatArrivesAtAnyStepIsKept) {
    enum class Passo { AntesDeSair, ForaDoLugar, DepoisDeEntrar };
    const std::pair<const char*, Passo> passos[] = {
        {"before the file there moves out", Passo::AntesDeSair},
        {"while nothing lies at the target", Passo::ForaDoLugar},
        {"right after the written file went in", Passo::DepoisDeEntrar}};
    const auto chegadas = Chegadas();
    // On FUSE also as it is (a named temporary, the one-step rename that never replaces, no exchange).
    std::vector<int> formas{2};
    if (!ComTroca(GetParam()))
        formas.push_back(1);
    int n = 0;
    for (const int forma : formas)
        for (const auto& [nomePasso, passoDaLinha] : passos)
            for (const auto& c : chegadas) {
                const Passo passo = passoDaLinha;
                const char* const nomeChegada = c.first;
                const auto& chegar = c.second;
                SCOPED_TRACE(std::string(nomeChegada) + ", " + nomePasso + Forma(forma));
                const fs::path aqui = pasta / std::to_string(n++);
                fs::create_directory(aqui);
                const fs::path alvo = aqui / "Climatizacao.dvequip", outro = aqui / "Outro.dvequip";
                Escrever(outro, "outro grupo");
                Escrever(alvo, "lido");
                struct stat julgado {};
                ::lstat(alvo.c_str(), &julgado);
                // Only the row's step plants.
                std::string chegou;
                plantar = [&](const fs::path& d) {
                    chegar(d, outro);
                    chegou = Descrever(d);
                };
                arquivo::detalhe::antesDeTrocar = passo == Passo::AntesDeSair ? PlantarUmaVez : nullptr;
                arquivo::detalhe::foraDoLugar = passo == Passo::ForaDoLugar ? PlantarUmaVez : nullptr;
                arquivo::detalhe::aposTrocar = passo == Passo::DepoisDeEntrar ? PlantarUmaVez : nullptr;
                std::vector<std::string> saindo, mantidos;
                arquivo::Avisos avisos;
                avisos.saindo = [&](const std::string& nome, const struct stat&) {
                    saindo.push_back(nome);
                    return true;
                };
                avisos.mantido = [&](const std::string& nome) { mantidos.push_back(nome); };
                const Gravacao g = GravarArquivoComum(
                    alvo, "meu",
                    [&](const struct stat& st) { return arquivo::detalhe::MesmaEstampa(st, julgado); },
                    std::nullopt, &avisos);
                EXPECT_EQ(plantar, nullptr) << "the hook ran";
                const bool arquivoChegou = std::string_view(nomeChegada) == "a file";
                EXPECT_EQ(g, arquivoChegou || passo == Passo::DepoisDeEntrar ? Gravacao::Alheio
                                                                             : Gravacao::NaoComum);
                EXPECT_EQ(Descrever(alvo), chegou) << "what arrived was not kept at the target";
                EXPECT_EQ(Ler(outro), "outro grupo");
                std::set<std::string> esperados{"Climatizacao.dvequip", "Outro.dvequip"};
                if (passo == Passo::AntesDeSair) {
                    EXPECT_TRUE(mantidos.empty());
                } else {
                    // The file judged, under the name the writer told first as moved out, told again.
                    ASSERT_EQ(mantidos.size(), 1u);
                    EXPECT_EQ(Ler(mantidos[0]), "lido");
                    EXPECT_NE(std::find(saindo.begin(), saindo.end(), mantidos[0]), saindo.end());
                    esperados.insert(fs::path(mantidos[0]).filename().string());
                }
                EXPECT_EQ(Nomes(aqui), esperados);
            }
}

// Without the exchange, a write cut while nothing lies at the target (the writer's process killed
// there): the file judged lies whole under the name the writer told as moved out, with the device
// and inode it told, and nothing else of the writer's is left but its temporary, also told: a
// caller's record is enough to put the file judged back.
TEST_P(Gravar, WithoutTheExchangeAWriteCutWhileNothingLiesAtTheTargetLeavesWhatItTold) {
    const fs::path alvo = pasta / "Temperatura.dvdgr";
    Escrever(alvo, "lido");
    struct stat julgado {};
    ASSERT_EQ(::lstat(alvo.c_str(), &julgado), 0);
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t filho = ::fork();
    ASSERT_GE(filho, 0);
    if (filho == 0) {
        ::close(tubo[0]);
        (void)Forma(2);
        static int saida;
        saida = tubo[1];
        const auto contar = [](char tipo, const std::string& nome, const struct stat& st) {
            const std::string linha =
                tipo + nome + '\t' + std::to_string(st.st_dev) + '\t' + std::to_string(st.st_ino) + '\n';
            return ::write(saida, linha.data(), linha.size()) == static_cast<ssize_t>(linha.size());
        };
        arquivo::Avisos avisos;
        avisos.temporario = [&](const std::string& nome, const struct stat& st) {
            return contar('t', nome, st);
        };
        avisos.saindo = [&](const std::string& nome, const struct stat& st) { return contar('s', nome, st); };
        arquivo::detalhe::foraDoLugar = [](const fs::path&) { ::kill(::getpid(), SIGKILL); };
        (void)GravarArquivoComum(alvo, "meu", {}, std::nullopt, &avisos);
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string contado;
    char buf[4096];
    for (ssize_t r; (r = ::read(tubo[0], buf, sizeof buf)) > 0;)
        contado.append(buf, static_cast<std::size_t>(r));
    ::close(tubo[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(filho, &status, 0), filho);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "not cut there";
    EXPECT_FALSE(fs::exists(fs::symlink_status(alvo)));
    // Each name left beside it, as it was told (a name may be told twice: the temporary's, as the
    // writer's file and as where the exchange would move the file judged).
    std::map<std::string, std::vector<std::pair<char, std::string>>> dito;
    std::istringstream linhas(contado);
    for (std::string l; std::getline(linhas, l);) {
        const std::size_t tab = l.find('\t');
        dito[fs::path(l.substr(1, tab - 1)).filename().string()].push_back({l[0], l.substr(tab + 1)});
    }
    int julgados = 0;
    for (const std::string& nome : Nomes(pasta)) {
        SCOPED_TRACE(nome);
        struct stat st {};
        ASSERT_EQ(::lstat((pasta / nome).c_str(), &st), 0);
        const std::string inode = std::to_string(st.st_dev) + '\t' + std::to_string(st.st_ino);
        const auto& registros = dito[nome];
        const auto r = std::find_if(registros.begin(), registros.end(),
                                    [&](const auto& x) { return x.second == inode; });
        ASSERT_NE(r, registros.end()) << "left, and never told as what it is";
        if (r->first == 's') {
            ++julgados;
            EXPECT_TRUE(arquivo::detalhe::MesmoInode(st, julgado));
            EXPECT_EQ(Ler(pasta / nome), "lido");
        } else {
            EXPECT_EQ(Ler(pasta / nome), "meu");
        }
    }
    EXPECT_EQ(julgados, 1);
}

// Another program writing the same file while the writer replaces it: its file goes in by a rename
// the moment it has seen the writer at work in the folder (inotify), one to four of the writer's
// steps in. However the file system lets the writer work, every file it put there during a write is
// found afterwards, at the target or under a name the writer told; none is replaced, and nothing
// lies beside the target that nobody was told of. The counts are printed.
TEST_P(Gravar, AFileArrivingWhileTheWriterWorksIsNeverLost) {
    constexpr int kVezes = 48;
    const std::vector<int> formas = ComTroca(GetParam()) ? std::vector<int>{0, 1, 2} : std::vector<int>{1, 2};
    int n = 0;
    for (const int forma : formas) {
        const std::string nomeForma = Forma(forma);
        int durante = 0, noAlvo = 0, comNomeDito = 0, perdidas = 0, antes = 0, entre = 0, depois = 0;
        for (int i = 0; i < kVezes; ++i) {
            SCOPED_TRACE(std::to_string(i) + nomeForma);
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directory(aqui);
            const fs::path alvo = aqui / "Climatizacao.dvequip", corrida = aqui / "corrida";
            Escrever(alvo, "lido");
            const std::string deOutro = "de outro programa " + std::to_string(i);
            Escrever(corrida, deOutro);
            struct stat julgado {};
            ASSERT_EQ(::lstat(alvo.c_str(), &julgado), 0);
            const int observador = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
            ASSERT_GE(observador, 0);
            ASSERT_GE(::inotify_add_watch(observador, aqui.c_str(),
                                          IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE | IN_ATTRIB),
                      0);
            std::atomic<bool> terminou{false};
            std::atomic<bool> chegou{false};
            std::thread outroPrograma([&, passos = 1 + i % 4] {
                int vistos = 0;
                const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(5);
                while (vistos < passos && !terminou && std::chrono::steady_clock::now() < limite) {
                    pollfd p{observador, POLLIN, 0};
                    if (::poll(&p, 1, 5) <= 0)
                        continue;
                    alignas(inotify_event) char buf[4096];
                    const ssize_t lidos = ::read(observador, buf, sizeof buf);
                    for (ssize_t k = 0; k < lidos;) {
                        const auto* e = reinterpret_cast<const inotify_event*>(buf + k);
                        if (e->len == 0 || std::string_view(e->name) != "corrida")
                            ++vistos;
                        k += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
                    }
                }
                const bool aTempo = !terminou;
                if (::rename(corrida.c_str(), alvo.c_str()) == 0 && aTempo)
                    chegou = true;
            });
            std::vector<std::string> mantidos;
            arquivo::Avisos avisos;
            avisos.mantido = [&](const std::string& nome) { mantidos.push_back(nome); };
            const Gravacao g = GravarArquivoComum(
                alvo, "meu",
                [&](const struct stat& st) { return arquivo::detalhe::MesmaEstampa(st, julgado); },
                std::nullopt, &avisos);
            terminou = true;
            outroPrograma.join();
            ::close(observador);
            if (g == Gravacao::Gravado) {
                EXPECT_TRUE(Ler(alvo) == "meu" || Ler(alvo) == deOutro) << Ler(alvo);
            }
            // Every name beside the target: told, or none.
            for (const std::string& nome : Nomes(aqui))
                if (nome != "Climatizacao.dvequip" && nome != "corrida") {
                    EXPECT_NE(std::find(mantidos.begin(), mantidos.end(), (aqui / nome).string()),
                              mantidos.end())
                        << nome << " left beside the target, never told";
                }
            if (!chegou)
                continue;
            ++durante;
            // Where it came in the write: before the file judged moved out (the write refused), while
            // it was out (it keeps a name of the writer's, told), or after the write.
            const bool julgadoDito = std::any_of(mantidos.begin(), mantidos.end(),
                                                 [](const std::string& m) { return Ler(m) == "lido"; });
            ++(g == Gravacao::Gravado ? depois : julgadoDito ? entre : antes);
            if (Ler(alvo) == deOutro)
                ++noAlvo;
            else if (std::any_of(mantidos.begin(), mantidos.end(),
                                 [&](const std::string& m) { return Ler(m) == deOutro; }))
                ++comNomeDito;
            else
                ++perdidas;
        }
        std::cout << GetParam() << nomeForma << ": " << durante << " of " << kVezes
                  << " arrivals during a write (" << antes << " before the file there was judged gone, "
                  << entre << " while it was out, " << depois
                  << " once the write was done); kept at the target " << noAlvo << ", under a name told "
                  << comNomeDito << ", lost " << perdidas << '\n';
        EXPECT_EQ(perdidas, 0);
    }
}

// The name the writer last gave its file beside the target, as it told it.
std::string nomeDoEscritor;

// Another program renames its file over the writer's temporary at the last moment before the step
// that puts it in place: that file is never put at the target (where the file there, or nothing,
// stays), the write is no success, and the file stays at the name it was renamed to, told.
TEST_P(Gravar, AFileRenamedOverTheWritersNameIsNeverPutInPlace) {
    arquivo::detalhe::antesDeTrocar = PlantarUmaVez;
    int n = 0;
    for (const int sistema : {0, 1, 2})
        for (const bool existe : {true, false}) {
            if (sistema == 0 && !existe && GetParam() != std::string_view("fuse"))
                continue; // the unnamed file takes the target's name from its descriptor: no name between
            SCOPED_TRACE(std::string(existe ? "replacing a file" : "where nothing lay") + Forma(sistema));
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directory(aqui);
            const fs::path alvo = aqui / "Media2.dvbloco", outro = aqui / "Outro.dvbloco";
            Escrever(outro, "outro grupo");
            if (existe)
                Escrever(alvo, "lido");
            const std::string antes = Descrever(alvo);
            nomeDoEscritor.clear();
            std::vector<std::string> mantidos;
            arquivo::Avisos avisos;
            avisos.temporario = [&](const std::string& nome, const struct stat&) {
                if (nome != alvo.string())
                    nomeDoEscritor = nome;
                return true;
            };
            avisos.mantido = [&](const std::string& nome) { mantidos.push_back(nome); };
            plantar = [&](const fs::path&) {
                ASSERT_FALSE(nomeDoEscritor.empty());
                Escrever(aqui / "do outro", "do outro programa");
                fs::rename(aqui / "do outro", nomeDoEscritor);
            };

            EXPECT_EQ(GravarArquivoComum(alvo, "meu", {}, std::nullopt, &avisos), Gravacao::Alheio);
            EXPECT_EQ(plantar, nullptr) << "the hook ran";
            EXPECT_EQ(Descrever(alvo), antes);
            EXPECT_EQ(Descrever(nomeDoEscritor), "arquivo:do outro programa");
            EXPECT_EQ(mantidos, std::vector<std::string>{nomeDoEscritor});
            std::set<std::string> nomes{"Outro.dvbloco", fs::path(nomeDoEscritor).filename().string()};
            if (existe)
                nomes.insert("Media2.dvbloco");
            EXPECT_EQ(Nomes(aqui), nomes);
        }
}

// Without /proc (a chroot, a minimal sandbox) a write goes as anywhere: the unnamed file is named by
// its descriptor where the process may, else the writer falls back to a named temporary it tells
// of; with only the process's own descriptors out of reach, the same. A new file and a replace,
// each whole, nothing left beside them. Without the right to name by descriptor the capability is
// dropped; a kernel from 6.10 lets a file's opener name it all the same, so the writer is told to
// refuse it there as older kernels do.
TEST_P(Gravar, WritesWithoutProc) {
    struct Caso {
        const char* nome;
        teste::SemProc forma;
        bool semDireito; // without the right to name a file by its descriptor
    };
    const Caso casos[] = {
        {"no /proc", teste::SemProc::Nada, false},
        {"no /proc, no right to name by descriptor", teste::SemProc::Nada, true},
        {"its descriptors hidden in /proc, no right to name by descriptor", teste::SemProc::SoDescritores,
         true},
    };
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path aqui = pasta / std::to_string(n++);
        fs::create_directory(aqui);
        const fs::path alvo = aqui / "Climatizacao.kyexe";
        const teste::NoFilho r = teste::RodarSemProc(c.forma, c.semDireito, 60, [&]() -> std::string {
            if (::access("/proc/self/fd", F_OK) == 0 && c.forma == teste::SemProc::Nada)
                return "/proc is still there";
            arquivo::detalhe::semNomePorDescritor = c.semDireito;
            std::string falhas;
            for (const char* bytes : {"KyEXE1 primeira", "KyEXE1 segunda"}) {
                std::vector<std::string> ouvidos;
                arquivo::Avisos avisos;
                avisos.temporario = [&](const std::string& nome, const struct stat&) {
                    ouvidos.push_back(nome);
                    return true;
                };
                const Gravacao g = GravarArquivoComum(alvo, bytes, {}, std::nullopt, &avisos);
                const int erro = errno;
                if (g != Gravacao::Gravado)
                    falhas += std::string(bytes) + ": not written (" + std::strerror(erro) + ")\n";
                if (Ler(alvo) != bytes)
                    falhas += std::string(bytes) + ": the target holds " + Descrever(alvo) + "\n";
                if (Nomes(aqui) != std::set<std::string>{"Climatizacao.kyexe"})
                    falhas += std::string(bytes) + ": something left beside it\n";
                // A new file named by its descriptor is told the one name it takes, before it has it;
                // else it was a named temporary, told too.
                const bool temporario =
                    std::any_of(ouvidos.begin(), ouvidos.end(), [&](const std::string& o) {
                        return arquivo::NomeDoEscritor(fs::path(o).filename().string(), alvo);
                    });
                if (ouvidos.empty() ||
                    (bytes == std::string_view("KyEXE1 primeira") &&
                     temporario != (c.semDireito || GetParam() == std::string_view("fuse"))))
                    falhas += std::string(bytes) + ": named otherwise than expected\n";
            }
            return falhas;
        });
        if (!r.motivo.empty())
            GTEST_SKIP() << r.motivo;
        EXPECT_EQ(r.status, 0) << r.saida;
        EXPECT_EQ(Ler(alvo), "KyEXE1 segunda");
        EXPECT_EQ(Nomes(aqui), std::set<std::string>{"Climatizacao.kyexe"});
    }
}

// Names an earlier writer used, or a temporary's pattern, planted as links to another group's file
// or as the user's own files: each stays as it was, whatever the writer does.
TEST_P(Gravar, PlantedTemporariesAreNeverWrittenThrough) {
    const fs::path alvo = pasta / "Climatizacao.kyexe", outro = pasta / "Outro.dvequip";
    Escrever(outro, "outro grupo");
    const std::string nome = alvo.filename().string();
    for (const char* sufixo : {".tmp", ".copia", ".XXXXXX", ".aaaaaa", ".000000"})
        fs::create_symlink(outro, pasta / (nome + sufixo));
    Escrever(pasta / (nome + ".bak"), "meu");
    fs::create_symlink("/dev/null", pasta / (nome + ".novo"));
    std::vector<std::pair<std::string, std::string>> plantados;
    for (const std::string& n : Nomes(pasta))
        plantados.emplace_back(n, Descrever(pasta / n));

    for (const char* bytes : {"KyEXE1 primeira", "KyEXE1 segunda"}) {
        SCOPED_TRACE(bytes);
        ASSERT_EQ(GravarArquivoComum(alvo, bytes), Gravacao::Gravado);
        EXPECT_EQ(Descrever(alvo), std::string("arquivo:") + bytes);
        for (const auto& [n, era] : plantados)
            EXPECT_EQ(Descrever(pasta / n), era) << n;
        EXPECT_EQ(Nomes(pasta).size(), plantados.size() + 1);
    }
}

TEST_P(Gravar, ANewFileTakesTheUmaskOrItsPredecessorsAReplacedOneKeepsItsModeAndOwner) {
    const mode_t mascara = ::umask(027);
    const fs::path novo = pasta / "novo", velho = pasta / "velho", renomeado = pasta / "renomeado";
    Escrever(velho, "antigo");
    ASSERT_EQ(::chmod(velho.c_str(), 0604), 0);
    const bool privilegiado = ::geteuid() == 0; // only then may a file be given to another owner
    if (privilegiado) {
        ASSERT_EQ(::chown(velho.c_str(), 4321, 4322), 0);
    }
    const auto herdado = arquivo::ModoDe(velho);
    ASSERT_TRUE(herdado.has_value());
    EXPECT_FALSE(arquivo::ModoDe(pasta).has_value());

    EXPECT_EQ(GravarArquivoComum(novo, "a"), Gravacao::Gravado);
    EXPECT_EQ(GravarArquivoComum(renomeado, "c", {}, herdado), Gravacao::Gravado);
    EXPECT_EQ(GravarArquivoComum(velho, "b", {}, arquivo::ModoHerdado{0600, ::geteuid(), ::getegid()}),
              Gravacao::Gravado);
    ::umask(mascara);
    struct Caso {
        fs::path arquivo;
        mode_t modo;
        bool doDono; // given to the old file's owner
    };
    for (const Caso& c :
         std::vector<Caso>{{novo, 0640, false}, {renomeado, 0604, true}, {velho, 0604, true}}) {
        SCOPED_TRACE(c.arquivo.string());
        struct stat st {};
        ASSERT_EQ(::stat(c.arquivo.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.modo);
        if (privilegiado && c.doDono) {
            EXPECT_EQ(st.st_uid, 4321u);
            EXPECT_EQ(st.st_gid, 4322u);
        }
    }
    EXPECT_EQ(Ler(velho), "b");
}

// A copy's mode prevails over the file it replaces: a private file's copy over an older copy
// readable by all comes out private, in the copy's owner.
TEST_P(Gravar, ACopysModePrevailsOverTheFileItReplaces) {
    const fs::path alvo = pasta / "Amostra.dvgrupo";
    Escrever(alvo, "copia antiga");
    ASSERT_EQ(::chmod(alvo.c_str(), 0644), 0);
    arquivo::ModoHerdado copia{0600, ::geteuid(), ::getegid(), true};
    EXPECT_EQ(GravarArquivoComum(alvo, "copia nova", {}, copia), Gravacao::Gravado);
    struct stat st {};
    ASSERT_EQ(::stat(alvo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    copia.prevalece = false; // a rename's old file's mode goes only where nothing lies
    copia.modo = 0640;
    EXPECT_EQ(GravarArquivoComum(alvo, "outra", {}, copia), Gravacao::Gravado);
    ASSERT_EQ(::stat(alvo.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// The stamp the writer hands back is its own file's, whatever another program puts at the target
// the moment after: a new file or a replace, each way the file system lets the writer work.
std::string chegada;       // the bytes another program puts at the target once the writer is done
struct stat doEscritor {}; // what lay at the target just before that

void ChegarDepoisDeColocar(const fs::path& destino) {
    arquivo::detalhe::depoisDeColocar = nullptr;
    ::lstat(destino.c_str(), &doEscritor);
    Escrever(destino.string() + ".outro", chegada);
    fs::rename(destino.string() + ".outro", destino);
}

TEST_P(Gravar, TheStampHandedBackIsTheWritersOwnFile) {
    int n = 0;
    for (const int sistema : {0, 1, 2})
        for (const bool existe : {false, true}) {
            SCOPED_TRACE(std::string(existe ? "replacing a file" : "where nothing lay") + Forma(sistema));
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directory(aqui);
            const fs::path alvo = aqui / "Climatizacao.dvequip";
            if (existe)
                Escrever(alvo, "lido");
            chegada = "de outro programa, maior que o escrito";
            arquivo::detalhe::depoisDeColocar = ChegarDepoisDeColocar;
            struct stat colocado {};
            EXPECT_EQ(GravarArquivoComum(alvo, "meu", {}, std::nullopt, nullptr, &colocado),
                      Gravacao::Gravado);
            EXPECT_EQ(arquivo::detalhe::depoisDeColocar, nullptr) << "the hook ran";
            EXPECT_TRUE(arquivo::detalhe::MesmaEstampa(colocado, doEscritor)) << "not the writer's file";
            EXPECT_EQ(colocado.st_size, 3);
            struct stat agora {};
            ASSERT_EQ(::lstat(alvo.c_str(), &agora), 0);
            EXPECT_FALSE(arquivo::detalhe::MesmoInode(colocado, agora))
                << "the arrival taken for the writer's";
            EXPECT_EQ(Ler(alvo), chegada);
        }
}

// A caller that cannot record what the writer tells it (its list of a save's files on a full disk)
// stops the write there: nothing is put in place, the target keeps what it held, no file of the
// writer's is left beside it, and errno is the caller's reason.
TEST_P(Gravar, AWriteItsCallerCannotRecordPutsNothingInPlace) {
    enum class Recusa { Nomear, Temporario, Saindo };
    const std::pair<const char*, Recusa> recusas[] = {
        {"the temporary's name", Recusa::Nomear},
        {"the temporary", Recusa::Temporario},
        {"the file moved out", Recusa::Saindo},
    };
    int n = 0;
    for (const int sistema : {0, 1, 2})
        for (const bool existe : {false, true})
            for (const auto& [nome, recusa] : recusas) {
                const Recusa r = recusa;
                // Nothing moves out where nothing lay; only a named temporary is named first.
                if ((r == Recusa::Saindo && !existe) ||
                    (r == Recusa::Nomear && sistema == 0 && GetParam() != std::string_view("fuse")))
                    continue;
                SCOPED_TRACE(std::string(nome) + (existe ? ", replacing a file" : ", where nothing lay") +
                             Forma(sistema));
                const fs::path aqui = pasta / std::to_string(n++);
                fs::create_directory(aqui);
                const fs::path alvo = aqui / "Diagrama 1.dvdgr";
                if (existe)
                    Escrever(alvo, "lido");
                const std::set<std::string> antes = Nomes(aqui);
                const std::string era = Descrever(alvo);
                bool perguntado = false;
                arquivo::Avisos avisos;
                const auto cheio = [&perguntado] {
                    perguntado = true;
                    errno = ENOSPC;
                    return false;
                };
                if (r == Recusa::Nomear)
                    avisos.nomear = [&]() -> std::optional<std::string> {
                        cheio();
                        return std::nullopt;
                    };
                else
                    avisos.nomear = [&]() -> std::optional<std::string> {
                        return arquivo::NomeTemporario(alvo);
                    };
                avisos.temporario = [&](const std::string&, const struct stat&) {
                    return r != Recusa::Temporario || cheio();
                };
                avisos.saindo = [&](const std::string&, const struct stat&) {
                    return r != Recusa::Saindo || cheio();
                };
                struct stat colocado {};
                EXPECT_EQ(GravarArquivoComum(alvo, "meu", {}, std::nullopt, &avisos, &colocado),
                          Gravacao::Erro);
                const int erro = errno;
                EXPECT_EQ(erro, ENOSPC);
                EXPECT_TRUE(perguntado);
                EXPECT_EQ(Descrever(alvo), era);
                EXPECT_EQ(Nomes(aqui), antes) << "something left beside the target";
            }
}

// Targets that name no file the writer can put in place, and one whose name leaves no room for a
// longer temporary's.
TEST_P(Gravar, TargetsByTheirName) {
    fs::create_directory(pasta / "sub");
    struct Caso {
        fs::path alvo;
        Gravacao esperado;
        int erro; // errno on Erro
    };
    const std::vector<Caso> casos = {
        {pasta / std::string(250, 'n'), Gravacao::Gravado, 0},
        {pasta / "falta" / "p.kyexe", Gravacao::Erro, ENOENT},
        {pasta / "sub/", Gravacao::NaoComum, 0},
        {pasta / "falta/", Gravacao::Erro, EISDIR},
        {pasta / "sub" / "..", Gravacao::NaoComum, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.alvo.string());
        const auto antes = Nomes(pasta);
        const Gravacao g = GravarArquivoComum(c.alvo, "imagem");
        const int erro = errno;
        EXPECT_EQ(g, c.esperado);
        if (c.esperado == Gravacao::Erro) {
            EXPECT_EQ(erro, c.erro);
        }
        if (c.esperado == Gravacao::Gravado) {
            EXPECT_EQ(Ler(c.alvo), "imagem");
            fs::remove(c.alvo);
        }
        EXPECT_EQ(Nomes(pasta), antes);
        EXPECT_EQ(Nomes(pasta / "sub"), std::set<std::string>{});
    }
}

TEST_P(Gravar, SameFileOnDisk) {
    const fs::path a = pasta / "a.asm", b = pasta / "b.asm";
    Escrever(a, "x");
    Escrever(b, "x");
    fs::create_symlink(a, pasta / "ligacao");
    fs::create_hard_link(a, pasta / "dura");
    struct Caso {
        fs::path outro;
        bool mesmo;
    };
    for (const Caso& c : std::vector<Caso>{{a, true},
                                           {pasta / "." / "a.asm", true},
                                           {pasta / "ligacao", true},
                                           {pasta / "dura", true},
                                           {b, false},
                                           {pasta / "falta", false}}) {
        SCOPED_TRACE(c.outro.string());
        EXPECT_EQ(arquivo::MesmoArquivoNoDisco(a, c.outro), c.mesmo);
        EXPECT_EQ(arquivo::MesmoArquivoNoDisco(c.outro, a), c.mesmo);
    }
}

} // namespace
