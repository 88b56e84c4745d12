#pragma once

// What lies at a path, read without following a link, for the tests of the writers: each planted
// thing is described before and after, and must come out the same.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

namespace teste {

inline std::string Ler(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

inline void Escrever(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::set<std::string> Nomes(const std::filesystem::path& pasta) {
    std::set<std::string> r;
    for (const auto& e : std::filesystem::directory_iterator(pasta))
        r.insert(e.path().filename().string());
    return r;
}

// Its kind and its bytes, a folder's entries or a link's text; only a regular file is read.
inline std::string Descrever(const std::filesystem::path& p) {
    struct stat st {};
    if (::lstat(p.c_str(), &st) != 0)
        return "nada";
    if (S_ISLNK(st.st_mode))
        return "link:" + std::filesystem::read_symlink(p).string();
    if (S_ISFIFO(st.st_mode))
        return "fifo";
    if (S_ISREG(st.st_mode))
        return "arquivo:" + Ler(p);
    if (S_ISDIR(st.st_mode)) {
        std::string r = "pasta:";
        for (const std::string& n : Nomes(p))
            r += n + ' ';
        return r;
    }
    return "outro";
}

} // namespace teste
