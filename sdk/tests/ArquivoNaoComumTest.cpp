// What lies where a regular file was wanted, in one sentence that names it: a folder, a FIFO, a
// socket, a device, and a link with where it leads.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "ArquivoNaoComum.h"
#include "NoDisco.h"

namespace fs = std::filesystem;

namespace {

// Each test gets a fresh folder of its own and, where needed, one open socket. TearDown releases
// both, even when an expectation in the test failed.
class ArquivoNaoComum : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters inside this buffer, so the string must be writable
        // and pasta can be set only after the call succeeds.
        std::string modelo = (fs::temp_directory_path() / "dravik_naocomum_XXXXXX").string();
        ASSERT_NE(::mkdtemp(modelo.data()), nullptr);
        pasta = modelo;
    }
    void TearDown() override {
        if (soquete >= 0)
            ::close(soquete);
        // remove_all removes a symbolic link itself and does not follow it, so the links to
        // /dev/null go and the device stays. It also removes the socket's name, which close leaves
        // in the folder.
        fs::remove_all(pasta);
    }
    fs::path pasta;
    // -1 means that no socket was opened, so TearDown has nothing to close.
    int soquete = -1;
};

TEST_F(ArquivoNaoComum, NamesWhatLiesThere) {
    // plantar gets an empty folder, puts the object there and returns the path to examine. oQueHa
    // is the phrase expected from OQueHa and, unchanged, at the end of the "é ..." part of both
    // longer messages.
    const struct {
        const char* nome;
        std::function<fs::path(const fs::path& aqui)> plantar; // where to look
        std::string oQueHa;
    } casos[] = {
        {"a folder",
         [](const fs::path& a) {
             fs::create_directory(a / "x");
             return a / "x";
         },
         "uma pasta"},
        {"a FIFO",
         [](const fs::path& a) {
             EXPECT_EQ(::mkfifo((a / "x").c_str(), 0600), 0);
             return a / "x";
         },
         "um FIFO"},
        {"a socket",
         [this](const fs::path& a) {
             // Kept in the fixture because the descriptor has to outlive this lambda; the checks
             // run after it returns.
             soquete = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un endereco{};
             endereco.sun_family = AF_UNIX;
             const std::string caminho = (a / "x").string();
             // The address starts zeroed and the last byte is left out of the copy, so sun_path
             // stays zero-terminated.
             std::strncpy(endereco.sun_path, caminho.c_str(), sizeof endereco.sun_path - 1);
             EXPECT_EQ(::bind(soquete, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco), 0);
             return a / "x";
         },
         "um socket"},
        {"a device", [](const fs::path&) { return fs::path("/dev/null"); }, "um dispositivo"},
        {"a link to a folder",
         [](const fs::path& a) {
             fs::create_directory(a / "d");
             // The target is relative to the folder that holds the link, so it leads to a/d. The
             // message quotes it as stored, 'd', not as a full path.
             fs::create_directory_symlink("d", a / "x");
             return a / "x";
         },
         "uma ligação simbólica para 'd', que leva a uma pasta"},
        {"a link to a device",
         [](const fs::path& a) {
             fs::create_symlink("/dev/null", a / "x");
             return a / "x";
         },
         "uma ligação simbólica para '/dev/null', que leva a um dispositivo"},
        {"a link to a regular file",
         [](const fs::path& a) {
             teste::Escrever(a / "f", "texto");
             fs::create_symlink("f", a / "x");
             return a / "x";
         },
         "uma ligação simbólica para 'f', que leva a um arquivo comum"},
        {"a link that leads nowhere",
         [](const fs::path& a) {
             fs::create_symlink("nada", a / "x");
             return a / "x";
         },
         "uma ligação simbólica para 'nada', que não leva a nenhum arquivo"},
        {"a link that loops",
         [](const fs::path& a) {
             // A link can be made before its target exists. With x leading to y and y back to x,
             // resolving either one ends in ELOOP.
             fs::create_symlink("y", a / "x");
             fs::create_symlink("x", a / "y");
             return a / "x";
         },
         "uma ligação simbólica para 'y', que leva a um laço de ligações simbólicas"},
        {"a path through a loop",
         [](const fs::path& a) {
             fs::create_symlink("y", a / "x");
             fs::create_symlink("x", a / "y");
             // Here the loop lies in the middle of the path, so not even the last name can be
             // examined. That is why the expected phrase speaks of the path and quotes no link
             // target.
             return a / "x" / "z";
         },
         "um caminho com um laço de ligações simbólicas"},
        // Looked at after it was refused: what changed since is said as it is now.
        {"nothing any more", [](const fs::path& a) { return a / "x"; },
         "um nome que não leva a nenhum arquivo"},
        {"a regular file by now",
         [](const fs::path& a) {
             teste::Escrever(a / "x", "texto");
             return a / "x";
         },
         "um arquivo comum trocado por outro programa enquanto era usado"},
    };
    int n = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // A numbered folder per case (pasta/0, pasta/1, ...) lets the cases reuse names such as x,
        // y and d without colliding.
        const fs::path aqui = pasta / std::to_string(n++);
        fs::create_directory(aqui);
        const fs::path caminho = c.plantar(aqui);
        EXPECT_EQ(arquivo::OQueHa(caminho), c.oQueHa);
        // The name shown is the one passed in, here unrelated to the path; only the path decides
        // what is said to be there.
        EXPECT_EQ(arquivo::MotivoNaoComum("Nome.dvequip", caminho),
                  "'Nome.dvequip' não é um arquivo comum: é " + c.oQueHa);
        EXPECT_EQ(arquivo::MotivoNaoComumMantido(caminho),
                  "'" + caminho.string() + "' não é um arquivo comum: é " + c.oQueHa + "; fica como está");
    }
}

} // namespace
