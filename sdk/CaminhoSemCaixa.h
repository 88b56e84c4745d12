#pragma once

// Finds files and folders without regard to letter case, as the system's data files name them.
// Relative names may use "/" or "\" as separator.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "Windows1252.h"

namespace caminho {

inline std::vector<std::string> Componentes(std::string_view relativo) {
    std::vector<std::string> partes;
    std::string atual;
    for (char c : relativo) {
        if (c == '/' || c == '\\') {
            if (!atual.empty())
                partes.push_back(std::move(atual));
            atual.clear();
        } else {
            atual += c;
        }
    }
    if (!atual.empty())
        partes.push_back(std::move(atual));
    return partes;
}

inline bool IguaisSemCaixa(std::string_view a, std::string_view b) {
    return a == b || win1252::MinusculasUtf8(a) == win1252::MinusculasUtf8(b);
}

// The entry of `pasta` named `nome`: the exact name when it exists, else the first entry (in
// name order, so the answer is stable) whose name differs only in letter case.
inline std::optional<std::filesystem::path> EntradaSemCaixa(const std::filesystem::path& pasta,
                                                            const std::string& nome) {
    std::error_code ec;
    const std::filesystem::path exato = pasta / nome;
    if (std::filesystem::exists(exato, ec))
        return exato;
    if (nome == "." || nome == "..")
        return std::nullopt;
    std::optional<std::filesystem::path> achado;
    for (std::filesystem::directory_iterator it(pasta.empty() ? "." : pasta, ec), fim; !ec && it != fim;
         it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (IguaisSemCaixa(n, nome) && (!achado || n < achado->filename().string()))
            achado = pasta / n;
    }
    return achado;
}

// base joined with the components of `relativo`, each matched without regard to case.
inline std::optional<std::filesystem::path> ProcurarSemCaixa(const std::filesystem::path& base,
                                                             std::string_view relativo) {
    std::filesystem::path atual = base;
    const auto partes = Componentes(relativo);
    if (partes.empty())
        return std::nullopt;
    for (const auto& parte : partes) {
        auto proximo = EntradaSemCaixa(atual, parte);
        if (!proximo)
            return std::nullopt;
        atual = *proximo;
    }
    return atual;
}

} // namespace caminho
