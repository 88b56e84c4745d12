#pragma once

// A folder on a FUSE file system: `bindfs` over a folder of the test's own. It makes no unnamed
// file (O_TMPFILE) and knows neither one-step rename (renameat2's RENAME_NOREPLACE and
// RENAME_EXCHANGE), as network shares do; hard links work. Where FUSE cannot be used (no
// /dev/fuse, no bindfs, the mount refused), `Motivo()` says why and the rows that need it skip.
// The folder is unmounted when the object goes, in every path, within a bounded wait.

#include <fcntl.h>
#include <signal.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace teste {

// The program `nome` found along PATH; empty when it is nowhere.
inline std::string NoCaminho(std::string_view nome) {
    const char* path = std::getenv("PATH");
    std::string_view resto = path ? path : "/usr/bin:/bin";
    while (!resto.empty()) {
        const std::size_t fim = resto.find(':');
        const std::filesystem::path p = std::filesystem::path(resto.substr(0, fim)) / nome;
        if (::access(p.c_str(), X_OK) == 0)
            return p.string();
        resto = fim == std::string_view::npos ? std::string_view() : resto.substr(fim + 1);
    }
    return {};
}

// Runs `argv` (its first a path), quiet, waiting at most `segundos`: its exit status, or -1 when it
// did not end by itself (then killed).
inline int ExecutarQuieto(const std::vector<std::string>& argv, int segundos) {
    std::vector<char*> a;
    for (const std::string& s : argv)
        a.push_back(const_cast<char*>(s.c_str()));
    a.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int nulo = ::open("/dev/null", O_WRONLY);
        ::dup2(nulo, STDOUT_FILENO);
        ::dup2(nulo, STDERR_FILENO);
        ::execv(a[0], a.data());
        ::_exit(127);
    }
    if (pid < 0)
        return -1;
    for (int i = 0; i < segundos * 50; ++i) {
        int st = 0;
        if (::waitpid(pid, &st, WNOHANG) == pid)
            return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return -1;
}

class MontagemFuse {
public:
    MontagemFuse() {
        std::string modelo = (std::filesystem::temp_directory_path() / "dravik_fuse_XXXXXX").string();
        if (!::mkdtemp(modelo.data())) {
            motivo_ = "no folder for the mount";
            return;
        }
        base_ = modelo;
        std::filesystem::create_directory(base_ / "origem");
        std::filesystem::create_directory(base_ / "montada");
        const std::string bindfs = NoCaminho("bindfs");
        if (::access("/dev/fuse", R_OK | W_OK) != 0)
            motivo_ = "FUSE cannot be used here: /dev/fuse is missing or cannot be opened";
        else if (bindfs.empty())
            motivo_ = "FUSE cannot be used here: bindfs is not installed";
        else if (ExecutarQuieto({bindfs, (base_ / "origem").string(), (base_ / "montada").string()}, 20) !=
                     0 ||
                 !Fuse())
            motivo_ = "FUSE cannot be used here: bindfs could not mount a folder";
        else
            montada_ = true;
    }
    ~MontagemFuse() {
        if (montada_) {
            const std::string p = Pasta().string();
            std::string fusermount = NoCaminho("fusermount");
            if (fusermount.empty())
                fusermount = NoCaminho("fusermount3");
            if (fusermount.empty() || ExecutarQuieto({fusermount, "-u", p}, 20) != 0) {
                if (!fusermount.empty())
                    (void)ExecutarQuieto({fusermount, "-uz", p}, 20);
                else if (const std::string umount = NoCaminho("umount"); !umount.empty())
                    (void)ExecutarQuieto({umount, "-l", p}, 20);
            }
        }
        // Never through a mount still there: that would empty the folder under it.
        std::error_code e;
        if (!base_.empty() && !Fuse())
            std::filesystem::remove_all(base_, e);
    }
    MontagemFuse(const MontagemFuse&) = delete;
    MontagemFuse& operator=(const MontagemFuse&) = delete;

    // Empty once mounted; else why not.
    const std::string& Motivo() const { return motivo_; }
    // The mounted folder (the test's files go there).
    std::filesystem::path Pasta() const { return base_ / "montada"; }

private:
    bool Fuse() const {
        constexpr long kFuse = 0x65735546; // FUSE_SUPER_MAGIC
        struct statfs s {};
        return ::statfs(Pasta().c_str(), &s) == 0 && static_cast<long>(s.f_type) == kFuse;
    }
    std::filesystem::path base_;
    std::string motivo_;
    bool montada_ = false;
};

} // namespace teste
