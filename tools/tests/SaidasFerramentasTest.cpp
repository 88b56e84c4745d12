// The host tools' outputs: each tool replaces a regular file at the output it was given, and
// refuses, with a message and a non-zero status, an output that is a file the run read (its input,
// a file it includes, a picture the page shows, a side file) or anything but a regular file; nothing
// is written through a link, and nothing is left beside the output.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "DiscoProprio.h"
#include "NoDisco.h"
#include "PastaNoSistema.h"
#include "SemDireitoDeLer.h"
#include "SemProc.h"

namespace fs = std::filesystem;

namespace {

using teste::Descrever;
using teste::Escrever;
using teste::Ler;
using teste::Nomes;

struct Ferramenta {
    const char* nome;
    const char* programa;
    const char* entrada;       // the input's file name
    std::string texto;         // and its bytes
    const char* lido;          // a file beside it that the run reads because the input names it
    std::string textoLido;     // and its bytes
    bool saidaLivre;           // the output may have any name (not only the input's)
    std::string inicioDaSaida; // what a good output starts with
    // The arguments that read `entrada` and write `saida`.
    std::function<QStringList(const fs::path& entrada, const fs::path& saida)> argumentos;
};

QString Q(const fs::path& p) {
    return QString::fromStdString(p.string());
}

struct Execucao {
    int status = -1;
    std::string erro;
};

// `local`: the locale the tool runs in, as LANG sets it for a session without LC_ALL; `pasta`: its
// working folder (this one's when empty); `semDireitoDeLer`: the tool reads no file its mode refuses
// it, also as the superuser.
Execucao Executar(const Ferramenta& f, const QStringList& argumentos, const QString& local = {},
                  const fs::path& pasta = {}, bool semDireitoDeLer = false) {
    QProcess p;
    // Through programs of the system: the working folder by env, the right set aside by setpriv.
    QStringList antes;
    if (!pasta.empty())
        antes << "/usr/bin/env"
              << "-C" << Q(pasta);
    if (semDireitoDeLer)
        for (const std::string& a : teste::SemDireitoDeLerAoRodar())
            antes << QString::fromStdString(a);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    if (!local.isEmpty()) {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            ambiente.remove(QString::fromLatin1(v));
        ambiente.insert("LANG", local);
    }
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    ambiente.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(ambiente);
    if (antes.isEmpty())
        p.start(QString::fromUtf8(f.programa), argumentos);
    else
        p.start(antes.takeFirst(), antes + QStringList{QString::fromUtf8(f.programa)} + argumentos);
    if (!p.waitForFinished(30000)) { // a tool that opened a FIFO would wait for ever
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardError().toStdString()};
}

// Runs `programa` from `pasta` with these arguments as bytes: a name that is no UTF-8 reaches it as
// given. Its status and both its channels; status -1 when it outlasted 30 seconds.
Execucao ExecutarBytes(const std::string& programa, const std::vector<std::string>& argumentos,
                       const fs::path& pasta) {
    std::vector<std::string> ambiente;
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("QT_QPA_PLATFORM=", 0) != 0 &&
            std::string_view(*e).rfind("ASAN_OPTIONS=", 0) != 0)
            ambiente.emplace_back(*e);
    ambiente.emplace_back("QT_QPA_PLATFORM=offscreen");
    ambiente.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char*> a{const_cast<char*>(programa.c_str())}, env;
    for (const std::string& x : argumentos)
        a.push_back(const_cast<char*>(x.c_str()));
    a.push_back(nullptr);
    for (std::string& x : ambiente)
        env.push_back(x.data());
    env.push_back(nullptr);
    int canal[2];
    if (::pipe2(canal, O_CLOEXEC) != 0)
        return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(canal[1], STDOUT_FILENO);
        ::dup2(canal[1], STDERR_FILENO);
        if (::chdir(pasta.c_str()) == 0)
            ::execve(a[0], a.data(), env.data());
        ::_exit(127);
    }
    ::close(canal[1]);
    Execucao r;
    const auto fim = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (char b[4096];;) {
        pollfd p{canal[0], POLLIN, 0};
        if (std::chrono::steady_clock::now() > fim || ::poll(&p, 1, 200) < 0)
            break;
        if (p.revents == 0)
            continue;
        const ssize_t n = ::read(canal[0], b, sizeof b);
        if (n <= 0)
            break;
        r.erro.append(b, static_cast<std::size_t>(n));
    }
    ::close(canal[0]);
    int st = 0;
    if (std::chrono::steady_clock::now() > fim)
        ::kill(pid, SIGKILL);
    ::waitpid(pid, &st, 0);
    r.status = std::chrono::steady_clock::now() <= fim && WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// A PNG chunk: its length, type, data and CRC.
std::string Pedaco(const std::string& tipo, const std::string& dados) {
    const auto be = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char ch : tipo + dados) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return be(static_cast<std::uint32_t>(dados.size())) + tipo + dados + be(c ^ 0xFFFFFFFFu);
}

// A PNG of `largura` by `altura` RGB pixels (at most 21 by 21), its pixels all different; the
// data stored uncompressed, so that a cut anywhere after its header falls in its pixels. With
// `cabecalho`, the header says that size and the data is a token: nothing to decode.
std::string Png(std::uint32_t largura, std::uint32_t altura, bool cabecalho = false) {
    const auto be = [](std::uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    std::string linhas;
    for (std::uint32_t y = 0; !cabecalho && y < altura; ++y) {
        linhas += '\0'; // no filter
        for (std::uint32_t x = 0; x < largura * 3; ++x)
            linhas += static_cast<char>(x * 37 + y * 53);
    }
    // A zlib stream of one stored block, and its Adler-32.
    std::uint32_t a = 1, b = 0;
    for (const char ch : linhas) {
        a = (a + static_cast<unsigned char>(ch)) % 65521;
        b = (b + a) % 65521;
    }
    const auto n = static_cast<std::uint16_t>(linhas.size());
    const std::string zlib = std::string("\x78\x01\x01", 3) + static_cast<char>(n & 0xFF) +
                             static_cast<char>(n >> 8) + static_cast<char>(~n & 0xFF) +
                             static_cast<char>((~n >> 8) & 0xFF) + linhas + be((b << 16) | a);
    return std::string("\x89PNG\r\n\x1a\n", 8) +
           Pedaco("IHDR", be(largura) + be(altura) +
                              std::string(cabecalho ? "\x08\x06\0\0\0" : "\x08\x02\0\0\0", 5)) +
           Pedaco("IDAT", zlib) + Pedaco("IEND", "");
}

// The tools, each with a source that names one file beside it.
std::vector<Ferramenta> Ferramentas() {
    // A 1x1 grey PNG.
    const std::string png(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x01\0\0\0\x01\x08\0\0\0\0\x3a\x7e\x9b\x55"
        "\0\0\0\x0aIDAT\x78\x9c\x63\x60\0\0\0\x02\0\x01\x48\xaf\xa4\x71\0\0\0\0IEND\xae\x42\x60\x82",
        67);
    return {
        // Includes are looked for in the folder given.
        {"montador", DRAVIK_MONTADOR, "fonte.asm", ".include \"inc.asm\"\n.export label x\nx:\n    .db k\n",
         "inc.asm", ".define k 1\n", true, "KyOBJ",
         [](const fs::path& e, const fs::path& s) {
             return QStringList{Q(e), Q(s), Q(e.parent_path())};
         }},
        {"manual", DRAVIK_MANUAL_PDF, "manual.html",
         "<html><body><p>Manual</p><img src=\"fig.png\"></body></html>", "fig.png", png, true, "%PDF",
         [](const fs::path& e, const fs::path& s) {
             return QStringList{Q(e), Q(s)};
         }},
        // The assembled project takes the source's name in the folder given.
        {"bloco", DRAVIK_BLOCO, "Bloco.dvbloco", "<?xml version=\"1.0\"?>\n<projeto><bloco/></projeto>\n",
         "exec.asm", "    ret\n", false, "<?xml",
         [](const fs::path& e, const fs::path& s) {
             return QStringList{"--so-montar", Q(e), Q(s.parent_path())};
         }},
    };
}

class SaidasFerramentas : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modelo = (fs::temp_directory_path() / "dravik_ferramentas_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        pasta = modelo;
        // Qt's tools want a runtime folder of the user's, and say so on their error channel when
        // there is none (a session without one, as CI's): the test's own folder serves.
        if (!std::getenv("XDG_RUNTIME_DIR"))
            execucao.emplace("XDG_RUNTIME_DIR", pasta.string());
    }
    void TearDown() override {
        execucao.reset();
        fs::remove_all(pasta);
    }
    fs::path pasta;
    std::optional<teste::VariavelTrocada> execucao;
};

TEST_F(SaidasFerramentas, OnlyARegularFileTheRunDidNotReadIsReplaced) {
    const std::vector<Ferramenta> ferramentas = Ferramentas();
    struct Arquivos {
        fs::path saida, entrada, lido, outro;
    };
    enum class Saida { Propria, Entrada, Lido }; // where the output is named
    struct Caso {
        const char* nome;
        Saida onde;
        std::function<void(const Arquivos&)> plantar;
        const char* recusa; // in the message; null: written
    };
    const char* const lida = "um arquivo que esta execução lê";
    std::vector<Caso> casos = {
        {"nothing there", Saida::Propria, [](auto&) {}, nullptr},
        {"the user's regular file", Saida::Propria, [](auto& a) { Escrever(a.saida, "meu"); }, nullptr},
        {"the input itself", Saida::Entrada, [](auto&) {}, lida},
        {"a link to the input", Saida::Propria, [](auto& a) { fs::create_symlink(a.entrada, a.saida); },
         lida},
        {"a hard link to the input", Saida::Propria,
         [](auto& a) { fs::create_hard_link(a.entrada, a.saida); }, lida},
        {"a file it read", Saida::Lido, [](auto&) {}, lida},
        {"a hard link to a file it read", Saida::Propria,
         [](auto& a) { fs::create_hard_link(a.lido, a.saida); }, lida},
        {"a link to another file", Saida::Propria, [](auto& a) { fs::create_symlink(a.outro, a.saida); },
         "' não é um arquivo comum: é uma ligação simbólica para '"},
        {"a FIFO", Saida::Propria, [](auto& a) { ASSERT_EQ(::mkfifo(a.saida.c_str(), 0600), 0); },
         "' não é um arquivo comum: é um FIFO; fica como está"},
        {"a folder", Saida::Propria, [](auto& a) { fs::create_directory(a.saida); },
         "' não é um arquivo comum: é uma pasta; fica como está"},
        {"a link to /dev/null", Saida::Propria, [](auto& a) { fs::create_symlink("/dev/null", a.saida); },
         "' não é um arquivo comum: é uma ligação simbólica para '/dev/null', que leva a um dispositivo; "
         "fica "
         "como está"},
        {"temporaries planted beside it", Saida::Propria,
         [](auto& a) {
             for (const char* sufixo : {".tmp", ".XXXXXX", ".copia"})
                 fs::create_symlink(a.outro, a.saida.string() + sufixo);
         },
         nullptr},
    };
    // A device node of its own where the system lets the test make one (a privileged user).
    if (const fs::path no = pasta / "no"; ::mknod(no.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        fs::remove(no);
        casos.push_back(
            {"a device", Saida::Propria,
             [](auto& a) { ASSERT_EQ(::mknod(a.saida.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); },
             "' não é um arquivo comum: é um dispositivo; fica como está"});
    }
    int n = 0;
    for (const Ferramenta& f : ferramentas) {
        for (const Caso& c : casos) {
            if (c.onde == Saida::Lido && !f.saidaLivre)
                continue;
            SCOPED_TRACE(std::string(f.nome) + ": " + c.nome);
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directories(aqui / "saida");
            Arquivos a{aqui / "saida" / f.entrada, aqui / f.entrada, aqui / f.lido, aqui / "outro.kyobj"};
            if (c.onde != Saida::Propria)
                a.saida = c.onde == Saida::Entrada ? a.entrada : a.lido;
            Escrever(a.entrada, f.texto);
            Escrever(a.lido, f.textoLido);
            Escrever(a.outro, "de outro");
            ASSERT_NO_FATAL_FAILURE(c.plantar(a));
            const fs::path& saida = a.saida;
            const std::string antes = Descrever(saida);
            std::set<std::string> nomes = Nomes(saida.parent_path());

            const Execucao r = Executar(f, f.argumentos(a.entrada, saida));
            EXPECT_EQ(Ler(a.entrada), f.texto);
            EXPECT_EQ(Ler(a.lido), f.textoLido);
            EXPECT_EQ(Ler(a.outro), "de outro");
            if (c.recusa) {
                EXPECT_EQ(r.status, 1) << r.erro;
                EXPECT_NE(r.erro.find(c.recusa), std::string::npos) << r.erro;
                EXPECT_EQ(Descrever(saida), antes);
            } else {
                EXPECT_EQ(r.status, 0) << r.erro;
                EXPECT_EQ(Descrever(saida).rfind("arquivo:" + f.inicioDaSaida, 0), 0u);
                nomes.insert(saida.filename().string());
            }
            EXPECT_EQ(Nomes(saida.parent_path()), nomes); // nothing left beside it
        }
    }
}

// A source, or a file the source includes (an assembler include, a picture the page shows, a block's
// side file), that is no regular file is refused at once: the tool names what lies there, fails,
// and writes no output. A FIFO would otherwise be waited on for ever, a folder read as garbage, a
// device read without end.
TEST_F(SaidasFerramentas, ASourceOrAnIncludeThatIsNoRegularFileIsRefusedAtOnce) {
    const std::vector<Ferramenta> ferramentas = Ferramentas();
    struct Tipo {
        const char* nome;
        std::function<void(const fs::path&)> plantar;
        const char* oQueHa;
    };
    const std::vector<Tipo> tipos = {
        {"a folder", [](const fs::path& c) { fs::create_directory(c); }, "uma pasta"},
        {"a FIFO", [](const fs::path& c) { ASSERT_EQ(::mkfifo(c.c_str(), 0600), 0); }, "um FIFO"},
        {"a link to a folder",
         [](const fs::path& c) {
             fs::create_directory(c.parent_path() / "alvo");
             fs::create_directory_symlink("alvo", c);
         },
         "uma ligação simbólica para 'alvo', que leva a uma pasta"},
        {"a link to a device", [](const fs::path& c) { fs::create_symlink("/dev/zero", c); },
         "uma ligação simbólica para '/dev/zero', que leva a um dispositivo"},
    };
    int n = 0;
    for (const Ferramenta& f : ferramentas)
        for (const bool fonte : {true, false})
            for (const Tipo& t : tipos) {
                const std::string caso =
                    std::string(f.nome) + ", " + (fonte ? "source" : "include") + ": " + t.nome;
                SCOPED_TRACE(caso);
                const fs::path aqui = pasta / std::to_string(n++);
                fs::create_directories(aqui / "saida");
                const fs::path entrada = aqui / f.entrada, incluido = aqui / f.lido,
                               saida = aqui / "saida" / f.entrada;
                const fs::path& recusado = fonte ? entrada : incluido;
                ASSERT_NO_FATAL_FAILURE(t.plantar(recusado));
                if (!fonte)
                    Escrever(entrada, f.texto);
                else
                    Escrever(incluido, f.textoLido);

                const auto inicio = std::chrono::steady_clock::now();
                const Execucao r = Executar(f, f.argumentos(entrada, saida));
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - inicio)
                                    .count();
                // The assembler names an include as the source writes it; the others by its path.
                const std::string nome = !fonte && f.nome == std::string_view("montador")
                                             ? std::string(f.lido)
                                             : recusado.string();
                const std::string dito = "'" + nome + "' não é um arquivo comum: é " + t.oQueHa;
                EXPECT_EQ(r.status, 1) << r.erro;
                EXPECT_NE(r.erro.find(dito), std::string::npos) << r.erro;
                EXPECT_FALSE(fs::exists(fs::symlink_status(saida)));
                EXPECT_EQ(Nomes(aqui / "saida"), std::set<std::string>{});
                // Started, refused and ended within seconds even on a loaded machine; a FIFO waited
                // on would hold the run to its 30-second bound.
                EXPECT_LT(ms, 10000);
                std::cout << caso << ": status " << r.status << ", " << ms << " ms: " << r.erro;
            }
}

// An include or a picture that cannot be read, whatever the working folder the tool runs from and
// however the page names its picture: a FIFO, a link to a device, the device itself, a file the
// system refuses to read (no right to it) and one whose read fails (an I/O error: the tool's own
// memory, which a read at its first byte cannot reach). The tool ends within seconds with status
// 1 and the reason, in the program's words only, and writes no output. Nothing is read in its place:
// a picture missing beside the page is an empty place, never the working folder's file of that name
// (here a FIFO, which would hold the run for ever).
TEST_F(SaidasFerramentas, AnIncludeOrAPictureThatCannotBeReadFailsAtOnceFromEveryFolder) {
    const std::vector<Ferramenta> ferramentas = Ferramentas();
    const std::string semDireito = "Permissão negada", semLeitura = "Erro de entrada e saída no dispositivo";
    struct Tipo {
        const char* nome;
        std::function<void(const fs::path&)> plantar; // at the include's or the picture's path
        bool soManual;                                // named by an absolute path only a page can give
        bool semDireitoDeLer;
        std::string porque; // what is said of it, after the name
        std::string porqueMontador;
    };
    const std::vector<Tipo> tipos = {
        {"a FIFO", [](const fs::path& c) { ASSERT_EQ(::mkfifo(c.c_str(), 0600), 0); }, false, false,
         "' não é um arquivo comum: é um FIFO", "' não é um arquivo comum: é um FIFO."},
        {"a link to /dev/zero", [](const fs::path& c) { fs::create_symlink("/dev/zero", c); }, false, false,
         "' não é um arquivo comum: é uma ligação simbólica para '/dev/zero', que leva a um dispositivo",
         "' não é um arquivo comum: é uma ligação simbólica para '/dev/zero', que leva a um dispositivo."},
        {"/dev/zero", {}, true, false, "' não é um arquivo comum: é um dispositivo", ""},
        {"a file the system refuses",
         [](const fs::path& c) {
             Escrever(c, "x");
             fs::permissions(c, fs::perms::none);
         },
         false, true, ": não foi possível ler o arquivo (" + semDireito + ")", "': " + semDireito + "."},
        {"a read that fails", [](const fs::path& c) { fs::create_symlink("/proc/self/mem", c); }, false,
         false, ": não foi possível ler o arquivo (" + semLeitura + ")", "': " + semLeitura + "."},
    };
    // montador: the include folder given, or none (then the working folder is looked in);
    // manual: the picture named relative to the page, or by its absolute path.
    enum class Onde { PastaDaEntrada, Outra };
    int n = 0;
    for (const Ferramenta& f : ferramentas) {
        const bool manual = f.nome == std::string_view("manual");
        if (!manual && f.nome != std::string_view("montador"))
            continue;
        for (const Tipo& t : tipos)
            for (const Onde onde : {Onde::PastaDaEntrada, Onde::Outra})
                for (const bool variante : {false, true}) {
                    if ((t.soManual && !manual) || (!t.plantar && !variante))
                        continue;
                    // The assembler without its include folder looks in the working folder: only
                    // from the source's folder does it find the include there.
                    if (!manual && variante && onde == Onde::Outra)
                        continue;
                    const std::string caso =
                        std::string(f.nome) + ", " + t.nome + ", from " +
                        (onde == Onde::PastaDaEntrada ? "the input's folder" : "another folder") +
                        (manual ? (variante ? ", absolute" : ", relative")
                                : (variante ? ", no include folder" : ""));
                    SCOPED_TRACE(caso);
                    const fs::path aqui = pasta / std::to_string(n++);
                    fs::create_directories(aqui / "saida");
                    fs::create_directories(aqui / "outra");
                    const fs::path entrada = aqui / f.entrada, saida = aqui / "saida" / f.entrada;
                    fs::path lido = t.plantar ? aqui / f.lido : fs::path("/dev/zero");
                    if (t.plantar) {
                        ASSERT_NO_FATAL_FAILURE(t.plantar(lido));
                    }
                    std::string texto = f.texto;
                    if (manual)
                        texto = "<html><body><p>Manual</p><img src=\"" +
                                (variante || !t.plantar ? lido.string() : std::string(f.lido)) +
                                "\"></body></html>";
                    Escrever(entrada, texto);
                    QStringList argumentos = f.argumentos(entrada, saida);
                    if (!manual && variante)
                        argumentos.removeLast();

                    const auto inicio = std::chrono::steady_clock::now();
                    const Execucao r =
                        Executar(f, argumentos, {}, onde == Onde::PastaDaEntrada ? aqui : aqui / "outra",
                                 t.semDireitoDeLer);
                    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                        std::chrono::steady_clock::now() - inicio)
                                        .count();
                    const std::string dito =
                        manual ? (t.plantar ? "" : "'") + lido.string() + t.porque
                               : "fonte.asm:1: " +
                                     std::string(t.semDireitoDeLer ||
                                                         t.nome == std::string_view("a read that fails")
                                                     ? "Erro ao ler o arquivo '"
                                                     : "'") +
                                     f.lido + t.porqueMontador;
                    EXPECT_EQ(r.status, 1) << r.erro;
                    EXPECT_NE(r.erro.find(dito), std::string::npos) << r.erro;
                    // Every line is the tool's own: none of Qt's.
                    std::istringstream linhas(r.erro);
                    for (std::string linha; std::getline(linhas, linha);)
                        EXPECT_TRUE(linha.rfind(manual ? "dravik_manual_pdf: " : "fonte.asm:", 0) == 0 ||
                                    linha.rfind(entrada.string() + ":", 0) == 0)
                            << linha;
                    EXPECT_FALSE(fs::exists(fs::symlink_status(saida)));
                    EXPECT_EQ(Nomes(aqui / "saida"), std::set<std::string>{});
                    EXPECT_LT(ms, 10000);
                    std::cout << caso << ": status " << r.status << ", " << ms << " ms: " << r.erro;
                }
    }

    // A picture missing beside the page, a FIFO of its name in the working folder: an empty place.
    const Ferramenta& manual = ferramentas[1];
    for (const bool absoluto : {false, true}) {
        SCOPED_TRACE(absoluto ? "absolute" : "relative");
        const fs::path aqui = pasta / std::to_string(n++);
        fs::create_directories(aqui / "trabalho");
        const fs::path entrada = aqui / manual.entrada, saida = aqui / "manual.pdf";
        ASSERT_EQ(::mkfifo((aqui / "trabalho" / manual.lido).c_str(), 0600), 0);
        const std::string nome = absoluto ? (aqui / manual.lido).string() : manual.lido;
        Escrever(entrada, "<html><body><p>Manual</p><img src=\"" + nome + "\"></body></html>");
        const auto inicio = std::chrono::steady_clock::now();
        const Execucao r = Executar(manual, manual.argumentos(entrada, saida), {}, aqui / "trabalho");
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - inicio)
                .count();
        EXPECT_EQ(r.status, 0) << r.erro;
        EXPECT_EQ(r.erro, "");
        EXPECT_EQ(Ler(saida).rfind("%PDF", 0), 0u);
        EXPECT_LT(ms, 10000);
    }
}

// What a tool cannot do it says, in its own words, naming the file, with status 1 and no output:
// a picture that is there but cannot be decoded, an output given by an empty name. Names are the
// bytes given (a folder named with bytes that are no UTF-8), and a page's picture, also as a "file:"
// URL, is the one beside the page, not the working folder's.
TEST_F(SaidasFerramentas, WhatAToolCannotDoIsSaidInItsOwnWords) {
    const std::string naoUtf8 = "\xff\xe9";
    const std::string html = "<html><body><p>Manual</p><img src=\"fig.png\"></body></html>";
    const std::string bloco = "<?xml version=\"1.0\"?>\n<projeto><bloco/></projeto>\n";
    struct Caso {
        const char* nome;
        const char* programa;
        std::string subpasta; // where the input lies, under the case's folder
        std::vector<std::pair<std::string, std::string>> arquivos; // in it
        std::function<std::vector<std::string>(const fs::path& entrada)> argumentos;
        std::string dito;  // said, after the case's folder and its subfolder ("" when it is no failure)
        std::string saida; // what the output starts with when written, under the working folder
    };
    const auto manual = [](const std::string& saida) {
        return [saida](const fs::path& e) {
            return std::vector<std::string>{(e / "manual.html").string(), saida};
        };
    };
    const std::string png = Png(7, 5);
    const std::vector<Caso> casos = {
        {"manual: a text file named .png",
         DRAVIK_MANUAL_PDF,
         "p",
         {{"manual.html", html}, {"fig.png", "texto\n"}},
         manual("manual.pdf"),
         "/fig.png: não é uma imagem de um formato conhecido",
         ""},
        {"manual: a PNG cut at 60 bytes",
         DRAVIK_MANUAL_PDF,
         "p",
         {{"manual.html", html}, {"fig.png", png.substr(0, 60)}},
         manual("manual.pdf"),
         "/fig.png: a imagem está danificada ou incompleta",
         ""},
        {"manual: a 30000×30000 PNG",
         DRAVIK_MANUAL_PDF,
         "p",
         {{"manual.html", html}, {"fig.png", Png(30000, 30000, true)}},
         manual("manual.pdf"),
         "/fig.png: a imagem de 30000×30000 pixels excede o limite de 128 MB para ser decodificada",
         ""},
        {"manual: a picture that cannot be decoded in a folder named with no UTF-8",
         DRAVIK_MANUAL_PDF,
         naoUtf8,
         {{"manual.html", html}, {"fig.png", "texto\n"}},
         manual("manual.pdf"),
         "/fig.png: não é uma imagem de um formato conhecido",
         ""},
        {"manual: an empty output name",
         DRAVIK_MANUAL_PDF,
         "p",
         {{"manual.html", html}, {"fig.png", png}},
         manual(""),
         "dravik_manual_pdf: a saída não tem nome: um nome vazio não é aceito",
         ""},
        {"montador: an empty output name",
         DRAVIK_MONTADOR,
         "p",
         {{"a.asm", ".export label x\nx:\n    .db 1\n"}},
         [](const fs::path& e) {
             return std::vector<std::string>{(e / "a.asm").string(), ""};
         },
         "a saída não tem nome: um nome vazio não é aceito",
         ""},
        {"bloco: an empty destination folder",
         DRAVIK_BLOCO,
         "p",
         {{"Vazio94.dvbloco", bloco}},
         [](const fs::path& e) {
             return std::vector<std::string>{"--so-montar", (e / "Vazio94.dvbloco").string(), ""};
         },
         "dravik_bloco: a pasta de destino não tem nome: um nome vazio não é aceito",
         ""},
        // The program's model names files by text: a work folder whose name is none is refused,
        // never taken for another name.
        {"bloco: a work folder named with no UTF-8",
         DRAVIK_BLOCO,
         naoUtf8,
         {{"Media.dvbloco", bloco}},
         [](const fs::path& e) {
             return std::vector<std::string>{(e / "Media.dvbloco").string(), (e / "obra").string(),
                                             "programa"};
         },
         "/obra/Media.dvbloco: o nome não é um texto UTF-8",
         ""},
        // Done, with the names' bytes as given.
        {"manual: a folder named with no UTF-8",
         DRAVIK_MANUAL_PDF,
         naoUtf8,
         {{"manual.html", html}, {"fig.png", png}},
         manual("manual.pdf"),
         "",
         "%PDF"},
        {"manual: a file: URL beside the page, a text of its name in the working folder",
         DRAVIK_MANUAL_PDF,
         "p",
         {{"manual.html", "<html><body><img src=\"file:fig.png\"></body></html>"}, {"fig.png", png}},
         manual("manual.pdf"),
         "",
         "%PDF"},
        {"bloco: a source in a folder named with no UTF-8",
         DRAVIK_BLOCO,
         naoUtf8,
         {{"Media.dvbloco", bloco}, {"exec.asm", "    ret\n"}},
         [](const fs::path& e) {
             return std::vector<std::string>{"--so-montar", (e / "Media.dvbloco").string(), "saida"};
         },
         "",
         "<?xml"},
    };
    // An empty destination folder joined to the source's name would be the root's file.
    const fs::path naRaiz = "/Vazio94.dvbloco";
    const bool jaNaRaiz = fs::exists(fs::symlink_status(naRaiz));
    int n = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path aqui = pasta / std::to_string(n++);
        const fs::path entrada = aqui / c.subpasta;
        fs::create_directories(entrada);
        fs::create_directories(aqui / "trabalho");
        for (const auto& [nome, bytes] : c.arquivos)
            Escrever(entrada / nome, bytes);
        // The working folder holds a text under the picture's name: never the page's picture.
        Escrever(aqui / "trabalho" / "fig.png", "texto\n");
        const std::set<std::string> antes = Nomes(aqui / "trabalho");

        const Execucao r = ExecutarBytes(c.programa, c.argumentos(entrada), aqui / "trabalho");
        std::cout << c.nome << ": status " << r.status << ": "
                  << (r.erro.empty() ? "(nothing said)\n" : r.erro);
        if (c.dito.empty()) {
            EXPECT_EQ(r.status, 0) << r.erro;
            EXPECT_EQ(r.erro, "");
            const std::string saida = c.saida == "%PDF" ? Ler(aqui / "trabalho" / "manual.pdf")
                                                        : Ler(aqui / "trabalho" / "saida" / "Media.dvbloco");
            EXPECT_EQ(saida.rfind(c.saida, 0), 0u);
            // The page's picture of 7 by 5 pixels is in the PDF, not an empty place.
            if (c.saida == "%PDF") {
                EXPECT_NE(saida.find("/Width 7"), std::string::npos);
                EXPECT_NE(saida.find("/Height 5"), std::string::npos);
            } else {
                EXPECT_NE(saida.find("ret"), std::string::npos);
            }
            continue;
        }
        EXPECT_EQ(r.status, 1) << r.erro;
        const std::string nome = c.dito.front() == '/' ? entrada.string() + c.dito : c.dito;
        EXPECT_NE(r.erro.find(nome), std::string::npos) << r.erro;
        // Nothing but the tool's own words: none of Qt's or a decoder's.
        for (const char* ingles : {"libpng", "QImage", "Qt", "rror", "arning", "Rejecting", "allocation"})
            EXPECT_EQ(r.erro.find(ingles), std::string::npos) << ingles << " in " << r.erro;
        EXPECT_EQ(Nomes(aqui / "trabalho"), antes);
        if (!jaNaRaiz && fs::exists(fs::symlink_status(naRaiz))) {
            ADD_FAILURE() << naRaiz << " written";
            fs::remove(naRaiz);
        }
    }
}

// A failed assembly removes at its output only an object an earlier run left there. A source cut
// short before it reaches its include has not yet read the file it names: that file, or any other
// that is no object, stays as it is, and the tool says so.
TEST_F(SaidasFerramentas, AFailedAssemblyRemovesOnlyAnEarlierObject) {
    const Ferramenta montador{"montador", DRAVIK_MONTADOR, "", "", "", "", true, "", {}};
    const std::string objeto = std::string("KyOBJ1\0\0", 8) + "resto de um objeto";
    struct Caso {
        const char* nome;
        const char* saida;    // the output's name, beside the source
        std::string conteudo; // what lies there before the run
        bool removido;
    };
    const std::vector<Caso> casos = {
        {"an earlier run's object", "b.kyobj", objeto, true},
        {"the include not yet reached", "inc.asm", ".define k 1\n", false},
        {"the user's text", "b.kyobj", "KyOB meu texto", false},
        {"an empty file", "b.kyobj", "", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const fs::path aqui = pasta / c.nome;
        fs::create_directories(aqui);
        // The string left open on line 1 stops the compile before line 2.
        Escrever(aqui / "b.asm", ".db \"abc\n.include \"inc.asm\"\n");
        Escrever(aqui / "inc.asm", ".define k 1\n");
        const fs::path saida = aqui / c.saida;
        Escrever(saida, c.conteudo);
        const std::set<std::string> nomes = Nomes(aqui);

        const Execucao r = Executar(montador, {Q(aqui / "b.asm"), Q(saida), Q(aqui)});
        EXPECT_EQ(r.status, 1) << r.erro;
        EXPECT_NE(r.erro.find("b.asm:1: "), std::string::npos) << r.erro;
        if (c.removido) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(saida)));
        } else {
            EXPECT_EQ(Descrever(saida), "arquivo:" + c.conteudo);
            EXPECT_NE(
                r.erro.find(saida.string() + ": não é a saída de uma execução anterior: fica como está"),
                std::string::npos)
                << r.erro;
            EXPECT_EQ(Nomes(aqui), nomes);
        }
    }
}

// Under LANG=C.UTF-8 (the C library's messages in English) the assembler says the system's
// reason in the program's words: an output on a read-only disk (a tmpfs of the test's own,
// remounted read-only), and a source that is not there.
TEST_F(SaidasFerramentas, TheSystemsReasonIsSaidInTheProgramsWords) {
    teste::DiscoProprio disco;
    if (!disco.Montada())
        GTEST_SKIP() << disco.Motivo();
    const Ferramenta montador{"montador", DRAVIK_MONTADOR, "", "", "", "", true, "", {}};
    Escrever(disco.Pasta() / "a.asm", ".export label x\nx:\n    .db 1\n");
    ASSERT_TRUE(disco.SomenteLeitura());
    const struct {
        const char* nome;
        fs::path entrada, saida;
        std::string dito, ingles;
    } casos[] = {
        {"a read-only disk", disco.Pasta() / "a.asm", disco.Pasta() / "a.kyobj",
         (disco.Pasta() / "a.kyobj").string() +
             ": não foi possível gravar (Sistema de arquivos somente leitura)",
         "Read-only file system"},
        {"no source", pasta / "nenhum.asm", pasta / "a.kyobj",
         (pasta / "nenhum.asm").string() + ": não foi possível ler o arquivo (Não existe o arquivo ou pasta)",
         "No such file or directory"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const Execucao r = Executar(montador, {Q(c.entrada), Q(c.saida)}, QStringLiteral("C.UTF-8"));
        EXPECT_EQ(r.status, 1) << r.erro;
        EXPECT_NE(r.erro.find(c.dito), std::string::npos) << r.erro;
        EXPECT_EQ(r.erro.find(c.ingles), std::string::npos) << r.erro;
        EXPECT_FALSE(fs::exists(fs::symlink_status(c.saida)));
    }
}

// The assembler in a chroot or a minimal sandbox: without /proc (or with its own descriptors out of
// reach there and no right to name a file by its descriptor), on the machine's disk and on FUSE, it
// writes its object as anywhere and leaves nothing beside it. A tool built with a sanitizer cannot
// read the sanitizer's own options without /proc, and its runtime may fail at the exit after the
// run: its status is looked at only where it reads them.
TEST_F(SaidasFerramentas, TheAssemblerWritesItsObjectWithoutProc) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr bool kSanitizado = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
    constexpr bool kSanitizado = true;
#else
    constexpr bool kSanitizado = false;
#endif
#else
    constexpr bool kSanitizado = false;
#endif
    struct Caso {
        const char* nome;
        const char* sistema;
        teste::SemProc forma;
        bool semDireito;
    };
    const Caso casos[] = {
        {"no /proc", "disco", teste::SemProc::Nada, false},
        {"no /proc, on FUSE", "fuse", teste::SemProc::Nada, false},
        {"its descriptors hidden in /proc, no right to name by descriptor", "disco",
         teste::SemProc::SoDescritores, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const teste::PastaNoSistema lugar(c.sistema);
        if (!lugar.Motivo().empty()) {
            std::cout << c.nome << ": " << lugar.Motivo() << '\n';
            continue;
        }
        const fs::path fonte = lugar.Pasta() / "fonte.asm", objeto = lugar.Pasta() / "fonte.kyobj";
        Escrever(fonte, ".export label x\nx:\n    .db 1\n");
        const std::string programa = DRAVIK_MONTADOR;
        const std::vector<std::string> argumentos = {programa, fonte.string(), objeto.string(),
                                                     lugar.Pasta().string()};
        const teste::NoFilho r = teste::RodarSemProc(c.forma, c.semDireito, 60, [&]() -> std::string {
            std::vector<char*> a;
            for (const std::string& x : argumentos)
                a.push_back(const_cast<char*>(x.c_str()));
            a.push_back(nullptr);
            ::execv(a[0], a.data());
            return "exec failed";
        });
        if (!r.motivo.empty())
            GTEST_SKIP() << r.motivo;
        if (!kSanitizado || c.forma == teste::SemProc::SoDescritores) {
            EXPECT_EQ(r.status, 0) << r.saida;
        }
        EXPECT_EQ(r.saida.find("não foi possível"), std::string::npos) << r.saida;
        EXPECT_EQ(Ler(objeto).rfind("KyOBJ", 0), 0u) << r.saida;
        EXPECT_EQ(Nomes(lugar.Pasta()), (std::set<std::string>{"fonte.asm", "fonte.kyobj"}));
    }
}

} // namespace
