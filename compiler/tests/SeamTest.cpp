// The library's seam as the IDE and the About box use it.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include "Compilar.h"
#include "VarObj.h"

using namespace teste;

// Exercises the compiler library from outside: the first test loads it at run time and finds the
// version function by its unmangled name, the second uses the C++ classes directly, compiling a
// good program and then a bad one.
TEST(KyCompiler, VersionByExportedName) {
    const std::string caminho = std::string(DRAVIK_DIST_DIR) + "/libKyCompiler.so";
    void* h = ::dlopen(caminho.c_str(), RTLD_NOW);
    ASSERT_NE(h, nullptr) << ::dlerror();
    using Versao = const char* (*)();
    auto f = reinterpret_cast<Versao>(::dlsym(h, "_GetCompilerVersion"));
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f(), "1.08");
    EXPECT_STREQ(f(), "1.08");
    ::dlclose(h);
}

TEST(KyCompiler, CompilesThroughTheSharedLibrary) {
    Mensagens m;
    Compilador c(nullptr, "", &PalavrasReservadas(), &m, nullptr);
    Linhas ok = {".var x u8", "main_loop: load [x]", "jump main_loop", ".export label main_loop"};
    auto imagem = c.GetCodigoCompilado(ok);
    ASSERT_TRUE(imagem);
    EXPECT_EQ(Hex(SecaoPorNome(*imagem, "pmem").dados), "05 00 00 41 00 00");
    // The same compiler is used again after a success; an unknown word gives no image and leaves
    // one message in m.
    Linhas ruim = {"foo"};
    EXPECT_FALSE(c.GetCodigoCompilado(ruim));
    EXPECT_EQ(m.lista.size(), 1u);
    EXPECT_EQ(VarObj::GetNomePorTipo(tvS32, true), "Inteiro");
    VarObj v("v", tvU8, false, 0, 1); // exported constructor and destructor
    EXPECT_EQ(v.tamanho, 1u);
}
