// `.include`: where files are found, how their lines join the source, encodings and cycles.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "Compilar.h"

using namespace teste;
namespace fs = std::filesystem;

namespace {

class Include : public ::testing::Test {
protected:
    void SetUp() override {
        raiz_ = fs::temp_directory_path() / ("dravik_include_" + std::to_string(::getpid()) + "_" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(raiz_);
        fs::create_directories(raiz_ / "Includes");
        fs::create_directories(raiz_ / "Projeto");
        projeto_ = (raiz_ / "Projeto" / "proj.dvequip").string();
    }
    void TearDown() override { fs::remove_all(raiz_); }

    void Escrever(const fs::path& arquivo, const std::string& bytes) {
        fs::create_directories(arquivo.parent_path());
        std::ofstream(arquivo, std::ios::binary) << bytes;
    }

    Resultado Compilar(Linhas fonte) {
        return teste::Compilar(std::move(fonte), (raiz_ / "Includes").string(), &projeto_);
    }

    fs::path raiz_;
    std::string projeto_;
};

TEST_F(Include, IncludeFolderComesBeforeTheProjectFolder) {
    Escrever(raiz_ / "Includes" / "defs.inc", ".define k 5\n");
    Escrever(raiz_ / "Projeto" / "defs.inc", ".define k 7\n");
    Escrever(raiz_ / "Projeto" / "local.inc", ".define j 9\n");
    auto r = Compilar({".include \"defs.inc\"", ".include \"local.inc\"", ".db k, j"});
    ASSERT_TRUE(r.imagem) << r.mensagens[0].texto;
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "05 09");
}

TEST_F(Include, FoundWithoutRegardToCaseAndInSubfolders) {
    Escrever(raiz_ / "Includes" / "Sub" / "Defs.INC", ".db 1");
    auto r = Compilar({".include \"SUB\\defs.inc\"", ".include \"sub/DEFS.inc\""});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "01 01");
}

TEST_F(Include, TheProjectPathIsReadAtEveryCompilation) {
    Escrever(raiz_ / "Outro" / "x.inc", ".db 3");
    Mensagens m;
    std::string caminhoProjeto = projeto_;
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
}

TEST_F(Include, NestedIncludesExpandInPlace) {
    Escrever(raiz_ / "Includes" / "a.inc", ".db 1\n.include \"b.inc\"\n.db 3");
    Escrever(raiz_ / "Includes" / "b.inc", ".db 2");
    auto r = Compilar({".include \"a.inc\"", ".include \"b.inc\"", ".db 4"});
    ASSERT_TRUE(r.imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*r.imagem, "pmem").dados), "01 02 03 02 04");
}

TEST_F(Include, FilesAreDecodedToWindows1252) {
    struct Caso {
        std::string bytes;
    };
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

TEST_F(Include, MissingFileOrFolderIsNotFound) {
    fs::create_directories(raiz_ / "Includes" / "pasta.inc");
    auto r = Compilar({".include \"pasta.inc\"", ".include \"falta.inc\""});
    EXPECT_FALSE(r.imagem);
    ASSERT_EQ(r.mensagens.size(), 2u);
    EXPECT_EQ(r.mensagens[0].texto, "Arquivo 'pasta.inc' não encontrado.");
    EXPECT_EQ(r.mensagens[1].linha, 1);
}

} // namespace
