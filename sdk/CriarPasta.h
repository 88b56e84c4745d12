#pragma once

// Makes a folder, and the folders above it that are missing, keeping the system's reason when it
// cannot: a folder that could not be made (a read-only or full disk, no right) is said as such,
// never as the file that was then not found in it. Shared by the program, its packages and its
// tools. No Qt.

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>

#include "MotivoSistema.h"

namespace arquivo {

// 0 when `pasta` is a folder (made now or before), else the errno of the step that failed.
inline int CriarPasta(const std::filesystem::path& pasta) {
    std::error_code erro;
    if (std::filesystem::create_directories(pasta, erro) || !erro) {
        if (std::filesystem::is_directory(pasta, erro))
            return 0;
        return erro ? erro.value() : ENOTDIR;
    }
    return erro.value() != 0 ? erro.value() : EIO;
}

// In words: `arquivo` was not written, for its folder `pasta` could not be made (`erro` why).
inline std::string MotivoSemPasta(const std::string& arquivo, const std::string& pasta, int erro) {
    return "Não foi possível gravar o arquivo '" + arquivo + "': a pasta '" + pasta +
           "' não pôde ser criada (" + sistema::Motivo(erro != 0 ? erro : EIO) + ").";
}

} // namespace arquivo
