// The host tools' outputs: each tool replaces a regular file at the output it was given, and
// refuses, with a message and a non-zero status, an output that is its own input or anything but a
// regular file; nothing is written through a link, and nothing is left beside the output.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "NoDisco.h"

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

Execucao Executar(const Ferramenta& f, const QStringList& argumentos) {
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    ambiente.insert("ASAN_OPTIONS", "detect_leaks=0");
    p.setProcessEnvironment(ambiente);
    p.start(QString::fromUtf8(f.programa), argumentos);
    if (!p.waitForFinished(30000)) { // a tool that opened a FIFO would wait for ever
        p.kill();
        p.waitForFinished(5000);
        return {};
    }
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            p.readAllStandardError().toStdString()};
}

class SaidasFerramentas : public ::testing::Test {
protected:
    void SetUp() override {
        std::string modelo = (fs::temp_directory_path() / "dravik_ferramentas_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        pasta = modelo;
    }
    void TearDown() override { fs::remove_all(pasta); }
    fs::path pasta;
};

TEST_F(SaidasFerramentas, OnlyARegularFileOtherThanTheInputIsReplaced) {
    const std::vector<Ferramenta> ferramentas = {
        {"montador", DRAVIK_MONTADOR, "fonte.asm", ".export label x\nx:\n    .db 1\n", "KyOBJ",
         [](const fs::path& e, const fs::path& s) {
             return QStringList{Q(e), Q(s)};
         }},
        {"manual", DRAVIK_MANUAL_PDF, "manual.html", "<html><body><p>Manual</p></body></html>", "%PDF",
         [](const fs::path& e, const fs::path& s) {
             return QStringList{Q(e), Q(s)};
         }},
        // The assembled project takes the source's name in the folder given.
        {"bloco", DRAVIK_BLOCO, "Bloco.dvbloco", "<?xml version=\"1.0\"?>\n<projeto><bloco/></projeto>\n",
         "<?xml",
         [](const fs::path& e, const fs::path& s) {
             return QStringList{"--so-montar", Q(e), Q(s.parent_path())};
         }},
    };
    struct Caso {
        const char* nome;
        bool naEntrada; // the output is the input's own name
        std::function<void(const fs::path& saida, const fs::path& entrada, const fs::path& outro)> plantar;
        const char* recusa; // in the message; null: written
    };
    std::vector<Caso> casos = {
        {"nothing there", false, [](auto&, auto&, auto&) {}, nullptr},
        {"the user's regular file", false, [](auto& s, auto&, auto&) { Escrever(s, "meu"); }, nullptr},
        {"the input itself", true, [](auto&, auto&, auto&) {}, "própria entrada"},
        {"a link to the input", false, [](auto& s, auto& e, auto&) { fs::create_symlink(e, s); },
         "própria entrada"},
        {"a hard link to the input", false, [](auto& s, auto& e, auto&) { fs::create_hard_link(e, s); },
         "própria entrada"},
        {"a link to another file", false, [](auto& s, auto&, auto& o) { fs::create_symlink(o, s); },
         "não é um arquivo comum"},
        {"a FIFO", false, [](auto& s, auto&, auto&) { ASSERT_EQ(::mkfifo(s.c_str(), 0600), 0); },
         "não é um arquivo comum"},
        {"a folder", false, [](auto& s, auto&, auto&) { fs::create_directory(s); }, "não é um arquivo comum"},
        {"a link to /dev/null", false, [](auto& s, auto&, auto&) { fs::create_symlink("/dev/null", s); },
         "não é um arquivo comum"},
        {"temporaries planted beside it", false,
         [](auto& s, auto&, auto& o) {
             for (const char* sufixo : {".tmp", ".XXXXXX", ".copia"})
                 fs::create_symlink(o, s.string() + sufixo);
         },
         nullptr},
    };
    // A device node of its own where the system lets the test make one (a privileged user).
    if (const fs::path no = pasta / "no"; ::mknod(no.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        fs::remove(no);
        casos.push_back(
            {"a device", false,
             [](auto& s, auto&, auto&) { ASSERT_EQ(::mknod(s.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); },
             "não é um arquivo comum"});
    }
    int n = 0;
    for (const Ferramenta& f : ferramentas) {
        for (const Caso& c : casos) {
            SCOPED_TRACE(std::string(f.nome) + ": " + c.nome);
            const fs::path aqui = pasta / std::to_string(n++);
            fs::create_directories(aqui / "saida");
            const fs::path entrada = aqui / f.entrada, outro = aqui / "outro.kyobj";
            const fs::path saida = c.naEntrada ? entrada : aqui / "saida" / f.entrada;
            Escrever(entrada, f.texto);
            Escrever(outro, "de outro");
            ASSERT_NO_FATAL_FAILURE(c.plantar(saida, entrada, outro));
            const std::string antes = Descrever(saida);
            std::set<std::string> nomes = Nomes(saida.parent_path());

            const Execucao r = Executar(f, f.argumentos(entrada, saida));
            EXPECT_EQ(Ler(entrada), f.texto);
            EXPECT_EQ(Ler(outro), "de outro");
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

} // namespace
