#include "DecodificacaoFonte.h"

#include <cstdint>
#include <cstring>
#include <string_view>

#include "Windows1252.h"

namespace {

// UTF-8 from `leitura` on, written over the same bytes from `escrita` on (never ahead of the
// reading: no character grows).
void Utf8ParaWin1252(std::string& s, std::size_t leitura, std::size_t escrita) {
    const std::string_view texto(s);
    char32_t cp;
    while (leitura < texto.size()) {
        const auto c = static_cast<unsigned char>(texto[leitura]);
        if (c < 0x80) {
            s[escrita++] = static_cast<char>(c);
            ++leitura;
        } else if (win1252::LerUtf8(texto, leitura, cp)) {
            s[escrita++] = win1252::DeUnicode(cp);
        } else {
            s[escrita++] = '?';
            ++leitura;
        }
    }
    s.resize(escrita);
}

} // namespace

void DecodificarFonte(std::string& bytes) {
    const auto u = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    if (bytes.size() >= 3 && u(0) == 0xEF && u(1) == 0xBB && u(2) == 0xBF) {
        Utf8ParaWin1252(bytes, 3, 0);
        return;
    }
    if (bytes.size() >= 2 && ((u(0) == 0xFF && u(1) == 0xFE) || (u(0) == 0xFE && u(1) == 0xFF))) {
        bytes = win1252::DeUtf8(win1252::DecodificarArquivo(bytes));
        return;
    }
    // An ASCII prefix is the same in every reading; the rest decides between UTF-8 and 1252.
    std::size_t i = 0;
    for (std::uint64_t bloco = 0; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&bloco, bytes.data() + i, 8);
        if (bloco & 0x8080808080808080u)
            break;
    }
    while (i < bytes.size() && u(i) < 0x80)
        ++i;
    if (i == bytes.size() || !win1252::Utf8Valido(std::string_view(bytes).substr(i)))
        return;
    Utf8ParaWin1252(bytes, i, i);
}
