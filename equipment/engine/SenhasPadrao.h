#pragma once

// Factory passwords written into new configuration blocks (web page, local display, SMS). They
// are settings of the installation, kept in a file beside the packages; the values below stand
// when the file or a key is missing or unusable.

#include <cstdint>
#include <string>

namespace equip {

inline constexpr const char* kArquivoSenhas = "SenhasPadrao.ini";

struct SenhasPadrao {
    std::string web = "walnut";
    std::uint32_t display = 3241;
    std::string sms = "5860";

    // Section [Senhas], keys Web, Display (a number of at most four digits) and SMS. Texts are
    // UTF-8 (the file is decoded by its byte-order mark, else as UTF-8, else as Windows-1252).
    static SenhasPadrao Ler(const std::string& caminho);

    // The file beside the package this code is linked into.
    static SenhasPadrao DoPacote();
};

// Folder of the shared object that holds this code, with a trailing '/'; empty when unknown.
std::string PastaDoPacote();

} // namespace equip
