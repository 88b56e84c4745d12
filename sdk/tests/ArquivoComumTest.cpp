// The one writer: what lies at the target decides whether it is replaced; nothing is ever written
// through a link, and nothing is left beside the target.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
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

// Another program's file arrives before the exchange (or the second name), so that the writer puts
// it back; and a second thing arrives right after the step, before that swap back: it stays at the
// target, and the first keeps its bytes under the writer's name, which the writer tells.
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
