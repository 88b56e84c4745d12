// `.include`: where files are found, how their lines join the source, encodings and cycles.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "Compilar.h"
#include "SemDireitoDeLer.h"

using namespace teste;
namespace fs = std::filesystem;

namespace {

// Gives each test its own folder tree on disk, with an include folder and a project folder, and
// compiles sources whose includes are looked up there. Tests write files with Escrever, call
// Compilar, then check the program memory, the messages or the expanded source. Lines are counted
// from 0 in the expanded source, where an .include line stays and the lines of its file follow it.
// A refused include adds no lines, so the numbers of later messages show which files were read.
class Include : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        raiz_ = fs::temp_directory_path() / ("dravik_include_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name, since a leftover file
        // could satisfy an include that must fail.
        fs::remove_all(raiz_);
        fs::create_directories(raiz_ / "Includes");
        fs::create_directories(raiz_ / "Projeto");
        // The project file itself is not created; the tests need only the folder its path names.
        projeto_ = (raiz_ / "Projeto" / "proj.dvequip").string();
    }
    void TearDown() override { fs::remove_all(raiz_); }

    void Escrever(const fs::path& arquivo, const std::string& bytes) {
        fs::create_directories(arquivo.parent_path());
        // The temporary stream is closed at the end of the statement, so the bytes are on disk
        // before the compilation that follows. Writing again to the same name replaces the old
        // content.
        std::ofstream(arquivo, std::ios::binary) << bytes;
    }

    Resultado Compilar(Linhas fonte) {
        // The qualified name is needed because this method hides the free function of the same
        // name.
        return teste::Compilar(std::move(fonte), (raiz_ / "Includes").string(), &projeto_);
    }

    fs::path raiz_;
    std::string projeto_;
};

TEST_F(Include, IncludeFolderComesBeforeTheProjectFolder) {
    Escrever(raiz_ / "Includes" / "defs.inc", ".define k 5\n");
    Escrever(raiz_ / "Projeto" / "defs.inc", ".define k 7\n");
    Escrever(raiz_ / "Projeto" / "local.inc", ".define j 9\n");
    // k is defined in both folders and must come from the include folder (5), while j exists only
    // beside the project (9).
    auto r = Compilar({".include \"defs.inc\"", ".include \"local.inc\"", ".db k, j"});
    ASSERT_TRUE(r.imagem) << r.mensagens[0].texto;
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "05 09");
}

TEST_F(Include, FoundWithoutRegardToCaseAndInSubfolders) {
    Escrever(raiz_ / "Includes" / "Sub" / "Defs.INC", ".db 1");
    // Both separators are accepted, and the folder part is matched without regard to case just as
    // the file name is.
    auto r = Compilar({".include \"SUB\\defs.inc\"", ".include \"sub/DEFS.inc\""});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "01 01");
}

TEST_F(Include, TheProjectPathIsReadAtEveryCompilation) {
    Escrever(raiz_ / "Outro" / "x.inc", ".db 3");
    Mensagens m;
    std::string caminhoProjeto = projeto_;
    // The compiler is given the address of the path, not its text, so the string must outlive it
    // and a later change is seen.
    Compilador c(&caminhoProjeto, "", &PalavrasReservadas(), &m, nullptr);
    Linhas a = {".include \"x.inc\""};
    EXPECT_FALSE(c.GetCodigoCompilado(a));
    caminhoProjeto = (raiz_ / "Outro" / "p.dvequip").string(); // saved elsewhere
    Linhas b = {".include \"x.inc\""};
    EXPECT_TRUE(c.GetCodigoCompilado(b));
}

TEST_F(Include, LinesAreInsertedAndCountedInMessages) {
    Escrever(raiz_ / "Includes" / "cinco.inc", "nop\r\nnop\r\n// c\r\n\r\nfoo\r\n");
    auto r = Compilar({".include \"cinco.inc\"", "bar", "nop"});
    EXPECT_FALSE(r.imagem);
    ASSERT_EQ(r.mensagens.size(), 2u);
    EXPECT_EQ(r.mensagens[0].texto, "Expressão 'foo' não reconhecida.");
    EXPECT_EQ(r.mensagens[0].linha, 5);
    EXPECT_EQ(r.mensagens[1].texto, "Expressão 'bar' não reconhecida.");
    EXPECT_EQ(r.mensagens[1].linha, 6);
    EXPECT_EQ(r.expandidas.size(), 8u);
    EXPECT_EQ(r.expandidas[5], "foo");

    auto arquivo = CompilarArquivo({".include \"cinco.inc\"", "bar", "nop"}, (raiz_ / "Includes").string());
    ASSERT_EQ(arquivo.mensagens.size(), 2u);
    EXPECT_EQ(arquivo.mensagens[0].linha, 5);
    EXPECT_EQ(arquivo.mensagens[1].linha, 6);
}

TEST_F(Include, NestedIncludesExpandInPlace) {
    Escrever(raiz_ / "Includes" / "a.inc", ".db 1\n.include \"b.inc\"\n.db 3");
    Escrever(raiz_ / "Includes" / "b.inc", ".db 2");
    // Including b.inc again after a.inc has ended is no cycle, so its byte 02 appears twice. a.inc
    // has no final line break, yet the next source line still starts on its own.
    auto r = Compilar({".include \"a.inc\"", ".include \"b.inc\"", ".db 4"});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "01 02 03 02 04");
    auto arquivo =
        CompilarArquivo({".include \"a.inc\"", ".include \"b.inc\"", ".db 4"}, (raiz_ / "Includes").string());
    ASSERT_TRUE(arquivo.imagem);
    EXPECT_EQ(*arquivo.imagem, *r.imagem);
}

TEST_F(Include, FilesAreDecodedToWindows1252) {
    struct Caso {
        std::string bytes;
    };
    // The UTF-16 text is full of zero bytes, so its length is given: a two-byte mark and eight
    // characters of two bytes make 18.
    const Caso casos[] = {
        {"\xEF\xBB\xBF.dc '\xC3\xA7\xE2\x82\xAC'"},                    // UTF-8 with BOM
        {".dc '\xC3\xA7\xE2\x82\xAC'"},                                // UTF-8
        {".dc '\xE7\x80'"},                                            // Windows-1252
        {std::string("\xFF\xFE.\0d\0c\0 \0'\0\xE7\0\xAC\x20'\0", 18)}, // UTF-16 LE
    };
    for (const auto& c : casos) {
        Escrever(raiz_ / "Includes" / "t.inc", c.bytes);
        auto r = Compilar({".include \"t.inc\""});
        ASSERT_TRUE(r.imagem);
        EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "E7 80");
    }
}

TEST_F(Include, CyclesStopWithAMessage) {
    // The second name differs only in case, so the check for a cycle must see both spellings as
    // one file.
    Escrever(raiz_ / "Includes" / "eu.inc", ".db 1\n.include \"EU.inc\"");
    Escrever(raiz_ / "Includes" / "a.inc", ".include \"b.inc\"");
    Escrever(raiz_ / "Includes" / "b.inc", "nop\n.include \"a.inc\"");
    auto direta = Compilar({".include \"eu.inc\""});
    EXPECT_FALSE(direta.imagem);
    ASSERT_EQ(direta.mensagens.size(), 1u);
    EXPECT_EQ(direta.mensagens[0].texto, "Inclusão recursiva do arquivo 'eu.inc'.");
    EXPECT_EQ(direta.mensagens[0].linha, 2);

    auto ciclo = Compilar({"nop", ".include \"a.inc\""});
    EXPECT_FALSE(ciclo.imagem);
    ASSERT_EQ(ciclo.mensagens.size(), 1u);
    EXPECT_EQ(ciclo.mensagens[0].texto, "Inclusão recursiva do arquivo 'a.inc'.");
    EXPECT_EQ(ciclo.mensagens[0].linha, 4);
}

// Only a name that leads nowhere is "not found": a folder or a link that loops is there, and is no
// regular file.
TEST_F(Include, AMissingFileIsNotFoundAndAFolderOrALoopIsNoRegularFile) {
    fs::create_directories(raiz_ / "Includes" / "pasta.inc");
    // A symbolic link can be made before its target exists, which lets the two links point at each
    // other.
    fs::create_symlink(raiz_ / "Includes" / "laco2.inc", raiz_ / "Includes" / "laco.inc");
    fs::create_symlink(raiz_ / "Includes" / "laco.inc", raiz_ / "Includes" / "laco2.inc");
    auto r = Compilar({".include \"pasta.inc\"", ".include \"falta.inc\"", ".include \"laco.inc\""});
    EXPECT_FALSE(r.imagem);
    const std::vector<std::pair<std::string, int>> esperadas = {
        {"'pasta.inc' não é um arquivo comum: é uma pasta.", 0},
        {"Arquivo 'falta.inc' não encontrado.", 1},
        {"'laco.inc' não é um arquivo comum: é uma ligação simbólica para '" +
             (raiz_ / "Includes" / "laco2.inc").string() + "', que leva a um laço de ligações simbólicas.",
         2},
    };
    ASSERT_EQ(r.mensagens.size(), esperadas.size());
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(r.mensagens[i].texto, esperadas[i].first);
        EXPECT_EQ(r.mensagens[i].linha, esperadas[i].second);
    }
}

TEST_F(Include, OnlyRegularFilesOfBoundedSizeAreRead) {
    // Device, FIFO and oversized file: each would never end or fill memory if it were read.
    ASSERT_EQ(::mkfifo((raiz_ / "Includes" / "fila.inc").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", raiz_ / "Includes" / "zero.inc");
    Escrever(raiz_ / "Includes" / "grande.inc", "");
    // One byte over 64 MiB. The file takes almost no disk space, as the system keeps the unwritten
    // part as a hole.
    fs::resize_file(raiz_ / "Includes" / "grande.inc", 64 * 1024 * 1024 + 1); // sparse
    Escrever(raiz_ / "Includes" / "ok.inc", ".db 1");
    // Climbs 41 levels. The parent of the root is the root itself, so the extra steps do no harm
    // and the path ends at /dev/zero wherever the temporary folder is.
    std::string raiz = "..";
    for (int i = 0; i < 40; ++i)
        raiz += "/..";
    auto r = Compilar({".include \"fila.inc\"", ".include \"zero.inc\"", ".include \"" + raiz + "/dev/zero\"",
                       ".include \"grande.inc\"", ".include \"ok.inc\"", "foo"});
    EXPECT_FALSE(r.imagem);
    const std::vector<std::pair<std::string, int>> esperadas = {
        {"'fila.inc' não é um arquivo comum: é um FIFO.", 0},
        {"'zero.inc' não é um arquivo comum: é uma ligação simbólica para '/dev/zero', que leva a um "
         "dispositivo.",
         1},
        {"'" + raiz + "/dev/zero' não é um arquivo comum: é um dispositivo.", 2},
        {"O arquivo 'grande.inc' excede o tamanho máximo de 67108864 bytes.", 3},
        {"Expressão 'foo' não reconhecida.", 6}, // ok.inc was read: its line is line 5
    };
    ASSERT_EQ(r.mensagens.size(), esperadas.size());
    for (std::size_t i = 0; i < esperadas.size(); ++i) {
        EXPECT_EQ(r.mensagens[i].texto, esperadas[i].first);
        EXPECT_EQ(r.mensagens[i].linha, esperadas[i].second);
    }
}

// An include the system refuses to read is said with the system's reason, in the program's words,
// as the build tool says it too: no right to it (its mode, the superuser's right set aside), and
// a read that fails (this process's own memory, which a read at its first byte cannot reach).
TEST_F(Include, AnIncludeTheSystemRefusesToReadGivesTheSystemsReason) {
    Escrever(raiz_ / "Includes" / "fechado.inc", ".db 1");
    fs::permissions(raiz_ / "Includes" / "fechado.inc", fs::perms::none);
    fs::create_symlink("/proc/self/mem", raiz_ / "Includes" / "falha.inc");
    // The nop at the end compiles, so exactly the two refusals are expected.
    const Linhas fonte = {".include \"fechado.inc\"", ".include \"falha.inc\"", "nop"};
    const std::vector<std::pair<std::string, int>> esperadas = {
        {"Erro ao ler o arquivo 'fechado.inc': Permissão negada.", 0},
        {"Erro ao ler o arquivo 'falha.inc': Erro de entrada e saída no dispositivo.", 1},
    };
    // Must be alive while the sources are compiled; under the superuser the mode alone would not
    // stop the read of the first file.
    const teste::SemDireitoDeLer semDireito;
    ASSERT_TRUE(semDireito.Feito());
    // Both compilations finish before the loop body starts, and the same messages are expected
    // from the two routes.
    for (const Resultado& r : {Compilar(fonte), CompilarArquivo(fonte, (raiz_ / "Includes").string())}) {
        EXPECT_FALSE(r.imagem);
        ASSERT_EQ(r.mensagens.size(), esperadas.size());
        for (std::size_t i = 0; i < esperadas.size(); ++i) {
            EXPECT_EQ(r.mensagens[i].texto, esperadas[i].first);
            EXPECT_EQ(r.mensagens[i].linha, esperadas[i].second);
        }
    }
}

// A FIFO exists: however it is reached it is no regular file, never "not found", and never read.
TEST_F(Include, AFifoIsNamedAsNoRegularFileHoweverItIsReached) {
    // Lies beside the project with another spelling, so it is reached only through the second
    // folder and a match without regard to case.
    ASSERT_EQ(::mkfifo((raiz_ / "Projeto" / "Fila.INC").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((raiz_ / "Includes" / "canal").c_str(), 0600), 0);
    fs::create_symlink(raiz_ / "Includes" / "canal", raiz_ / "Includes" / "elo.inc");
    // The folder has to exist for sub/../canal to resolve, because the system walks through it
    // before going back up.
    fs::create_directories(raiz_ / "Includes" / "sub");
    const std::string elo =
        "uma ligação simbólica para '" + (raiz_ / "Includes" / "canal").string() + "', que leva a um FIFO";
    const std::vector<std::pair<std::string, std::string>> casos = {
        {"fila.inc", "um FIFO"},
        {"FILA.inc", "um FIFO"},
        {"elo.inc", elo},
        {"sub/../canal", "um FIFO"},
        {"../Projeto/fila.inc", "um FIFO"},
    };
    for (const auto& [nome, oQueHa] : casos) {
        SCOPED_TRACE(nome);
        auto r = Compilar({".include \"" + nome + "\""});
        EXPECT_FALSE(r.imagem);
        ASSERT_EQ(r.mensagens.size(), 1u);
        // Messages quote the name in lower case, so FILA.inc is expected as fila.inc. The cast to
        // unsigned char is needed because tolower is undefined for negative values other than EOF.
        std::string minusculo = nome;
        for (char& c : minusculo)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(r.mensagens[0].texto, "'" + minusculo + "' não é um arquivo comum: é " + oQueHa + '.');
    }
}

TEST_F(Include, ExpansionIsBounded) {
    // Each file includes the next one twice: 2^25 copies of the last one unless the count of
    // inclusions stops it.
    for (int i = 0; i < 25; ++i) {
        // Appended piece by piece: GCC 12 at -O3 warns falsely on "n" + std::to_string(i).
        std::string proximo = ".include \"n";
        proximo.append(std::to_string(i + 1)).append(".inc\"\n");
        std::string arquivo = "n";
        arquivo.append(std::to_string(i)).append(".inc");
        Escrever(raiz_ / "Includes" / arquivo, proximo + proximo);
    }
    Escrever(raiz_ / "Includes" / "n25.inc", "nop\n");
    const auto inicio = std::chrono::steady_clock::now();
    auto r = Compilar({".include \"n0.inc\"", "foo"});
    const auto segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    EXPECT_FALSE(r.imagem);
    // At least one refusal and the message for foo, which the loop below leaves out as the last
    // one.
    ASSERT_GE(r.mensagens.size(), 2u);
    // The first refusal is at the `.include` that passes the bound; every later one too.
    for (std::size_t i = 0; i + 1 < r.mensagens.size(); ++i) {
        const auto& m = r.mensagens[i];
        EXPECT_EQ(m.texto.rfind("A inclusão do arquivo 'n", 0), 0u) << m.texto;
        EXPECT_NE(m.texto.find("' excede o tamanho máximo do código expandido."), std::string::npos);
        // Checked with ASSERT so that a wrong line number ends the test before it is used as an
        // index.
        ASSERT_LT(static_cast<std::size_t>(m.linha), r.expandidas.size());
        EXPECT_EQ(r.expandidas[m.linha].rfind(".include", 0), 0u);
    }
    // The source goes on after the refused includes.
    EXPECT_EQ(r.mensagens.back().texto, "Expressão 'foo' não reconhecida.");
    EXPECT_EQ(r.expandidas[r.mensagens.back().linha], "foo");
    // An accepted file adds at most two lines, so even 4,096 of them on top of the two source
    // lines would give 8,194, well below this limit of 12,288.
    EXPECT_LT(r.expandidas.size(), 3u * 4096u);
    EXPECT_LT(segundos, 20.0);

    // One file past the bound of included lines is refused whole.
    Escrever(raiz_ / "Includes" / "linhas.inc", std::string((1u << 20) + 1, '\n'));
    auto linhas = Compilar({".include \"linhas.inc\"", "foo"});
    ASSERT_EQ(linhas.mensagens.size(), 2u);
    EXPECT_EQ(linhas.mensagens[0].texto,
              "A inclusão do arquivo 'linhas.inc' excede o tamanho máximo do código expandido.");
    EXPECT_EQ(linhas.mensagens[0].linha, 0);
    EXPECT_EQ(linhas.mensagens[1].linha, 1);
}

TEST_F(Include, ManyIncludesDoNotMoveTheRestOfTheSource) {
    // 4,000 includes ahead of 400,000 lines: moving those lines at each include would take
    // minutes; inserted where they are read, the whole takes well under a second natively.
    Escrever(raiz_ / "Includes" / "um.inc", "nop");
    Linhas fonte(4000, ".include \"um.inc\"");
    // The added strings are empty, which makes them blank lines that compile to nothing.
    fonte.resize(fonte.size() + 400000);
    fonte.push_back("foo");
    const auto inicio = std::chrono::steady_clock::now();
    auto r = Compilar(std::move(fonte));
    const auto segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    ASSERT_EQ(r.mensagens.size(), 1u);
    // Each include takes two lines, itself and its nop, so foo stands after 8,000 + 400,000 lines.
    EXPECT_EQ(r.mensagens[0].linha, 8000 + 400000);
    ASSERT_EQ(r.expandidas.size(), 8000u + 400000u + 1u);
    EXPECT_EQ(r.expandidas[0], ".include \"um.inc\"");
    EXPECT_EQ(r.expandidas[1], "nop");
    EXPECT_EQ(r.expandidas[7999], "nop");
    EXPECT_LT(segundos, 15.0);
}

TEST_F(Include, NonAsciiNamesAreFound) {
    // The source holds Windows-1252 bytes; the file system holds UTF-8 names.
    Escrever(raiz_ / "Includes" / "Inclusão.inc", ".db 1");
    Escrever(raiz_ / "Projeto" / "Ação" / "Média.inc", ".db 2");
    // The accented letters must also match without regard to case: C3 is the capital of E3 and C9
    // that of E9. The third literal is split after C9 because the D that follows would be read as
    // part of the hex escape.
    auto r = Compilar({".include \"Inclus\xE3o.inc\"", ".include \"INCLUS\xC3O.INC\"",
                       ".include \"a\xE7\xE3o\\M\xC9"
                       "DIA.inc\"",
                       ".include \"n\xE3o.inc\""});
    ASSERT_EQ(r.mensagens.size(), 1u);
    // The message is UTF-8 although the source line held the name in Windows-1252.
    EXPECT_EQ(r.mensagens[0].texto, "Arquivo 'não.inc' não encontrado.");
    EXPECT_EQ(r.mensagens[0].linha, 6);
    EXPECT_EQ(r.expandidas[1], ".db 1");
    EXPECT_EQ(r.expandidas[3], ".db 1");
    EXPECT_EQ(r.expandidas[5], ".db 2");
}

} // namespace
