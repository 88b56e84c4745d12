// The system's reasons in the program's words: every error a file operation can return has words
// of its own, never the C library's (English under C.UTF-8), and one the table lacks is named by
// its number.

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MotivoSistema.h"

TEST(MotivoSistema, EveryErrorOfAFileOperationHasWordsOfItsOwn) {
    const char* const anterior = std::setlocale(LC_ALL, nullptr);
    const std::string local = anterior != nullptr ? anterior : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    const std::string semTexto = sistema::Motivo(4242);
    EXPECT_EQ(semTexto, "Erro do sistema número 4242");
    std::set<std::string> vistos;
    for (const int erro :
         {EROFS,  EEXIST, EISDIR,   ENOTDIR, EMLINK,     ENAMETOOLONG, EDQUOT, EFBIG,   ENOSPC, EIO,
          EBUSY,  EPERM,  EACCES,   EXDEV,   ENOTEMPTY,  ENOENT,       ELOOP,  ETXTBSY, EMFILE, ENFILE,
          EAGAIN, EINTR,  ENOTCONN, ESTALE,  EOPNOTSUPP, ENOSYS,       EINVAL, ENXIO,   ENODEV}) {
        SCOPED_TRACE(std::strerror(erro));
        const std::string texto = sistema::Motivo(erro);
        EXPECT_NE(texto, std::strerror(erro));
        EXPECT_EQ(texto.find("Erro do sistema número"), std::string::npos) << texto;
        EXPECT_TRUE(vistos.insert(texto).second) << "two errors said alike: " << texto;
    }
    EXPECT_EQ(sistema::Motivo(EROFS), "Sistema de arquivos somente leitura");
    std::setlocale(LC_ALL, local.c_str());
}

// Every value 1 to 133 that Linux defines (a device's, a process's, a socket's as well: a serial
// port that is a regular file gives ENOTTY, a probe that is no program ENOEXEC), said in words of
// its own; the numbers Linux leaves out are those the C library calls unknown.
TEST(MotivoSistema, EveryErrorLinuxDefinesHasWordsOfItsOwn) {
    const char* const anterior = std::setlocale(LC_ALL, nullptr);
    const std::string local = anterior != nullptr ? anterior : "C";
    ASSERT_NE(std::setlocale(LC_ALL, "C.UTF-8"), nullptr);
    std::map<std::string, int> vistos;
    std::vector<int> indefinidos;
    for (int erro = 1; erro <= 133; ++erro) {
        const std::string ingles = std::strerror(erro);
        if (ingles.rfind("Unknown error", 0) == 0) {
            indefinidos.push_back(erro);
            continue;
        }
        SCOPED_TRACE(std::to_string(erro) + " " + ingles);
        const std::string texto = sistema::Motivo(erro);
        EXPECT_EQ(texto.find("Erro do sistema número"), std::string::npos) << texto;
        EXPECT_NE(texto, ingles);
        const auto [onde, novo] = vistos.emplace(texto, erro);
        EXPECT_TRUE(novo) << "said as " << onde->second << " is: " << texto;
    }
    std::setlocale(LC_ALL, local.c_str());
    EXPECT_EQ(indefinidos, (std::vector<int>{41, 58}));
    std::cout << vistos.size() << " values of 1..133 in words of their own\n";
}
