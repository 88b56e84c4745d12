// The system's reasons in the program's words: every error a file operation can return has words
// of its own, never the C library's (English under C.UTF-8), and one the table lacks is named by
// its number.

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <set>
#include <string>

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
