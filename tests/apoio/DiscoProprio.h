#pragma once

// A small disk of a test's own: a tmpfs mounted on a fresh folder, so that a folder is truly full
// or truly read-only, as a real disk makes it (the superuser writes past a folder's mode, and a
// limit on file size is no full disk). Mounting needs the superuser or a mount namespace: where it
// cannot be done, Motivo() says why and the test skips. Unmounted when it goes.

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace teste {

class DiscoProprio {
public:
    explicit DiscoProprio(std::size_t tamanho = 64 * 1024) {
        std::string modelo = (std::filesystem::temp_directory_path() / "dravik_disco_XXXXXX").string();
        if (::mkdtemp(modelo.data()) == nullptr) {
            motivo_ = std::string("no folder for the mount: ") + std::strerror(errno);
            return;
        }
        pasta_ = modelo;
        const std::string opcoes = "size=" + std::to_string(tamanho) + ",mode=0755";
        if (::mount("tmpfs", pasta_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, opcoes.c_str()) != 0) {
            motivo_ = std::string("a tmpfs cannot be mounted here (") + std::strerror(errno) + ')';
            return;
        }
        montada_ = true;
    }
    ~DiscoProprio() {
        if (montada_)
            ::umount2(pasta_.c_str(), MNT_DETACH);
        if (!pasta_.empty()) {
            std::error_code erro;
            std::filesystem::remove_all(pasta_, erro);
        }
    }
    DiscoProprio(const DiscoProprio&) = delete;
    DiscoProprio& operator=(const DiscoProprio&) = delete;

    bool Montada() const { return montada_; }
    const std::string& Motivo() const { return motivo_; }
    const std::filesystem::path& Pasta() const { return pasta_; }

    // The room left taken by one file, until the disk refuses a byte; false when it did not fill.
    bool Encher() {
        const std::string nome = (pasta_ / ".cheio").string();
        const int fd = ::open(nome.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0)
            return false;
        const std::vector<char> bloco(4096, 'x');
        bool cheio = false;
        // Bounded: a tmpfs of this size holds fewer blocks than this.
        for (int i = 0; i < 1 << 20 && !cheio; ++i) {
            const ssize_t n = ::write(fd, bloco.data(), bloco.size());
            if (n < 0)
                cheio = errno == ENOSPC;
            if (n <= 0 && !cheio)
                break;
        }
        // A byte more is refused too: the disk is full.
        cheio = cheio && ::write(fd, "x", 1) < 0 && errno == ENOSPC;
        ::close(fd);
        return cheio;
    }
    // The room taken by Encher given back.
    void Esvaziar() { ::unlink((pasta_ / ".cheio").c_str()); }
    // No file or folder more can be made on it, as on a full disk whose every block is taken: its
    // count of inodes cut to those in use (a tmpfs makes a folder or an empty file without a block).
    bool SemInodes() {
        struct statvfs sv {};
        if (!montada_ || ::statvfs(pasta_.c_str(), &sv) != 0)
            return false;
        const std::string opcoes = "nr_inodes=" + std::to_string(sv.f_files - sv.f_ffree);
        return ::mount(nullptr, pasta_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, opcoes.c_str()) ==
               0;
    }
    // Remounted read-only, what it holds kept.
    bool SomenteLeitura() {
        return montada_ && ::mount(nullptr, pasta_.c_str(), nullptr,
                                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }
    // Writable again.
    bool Gravavel() {
        return montada_ &&
               ::mount(nullptr, pasta_.c_str(), nullptr, MS_REMOUNT | MS_NOSUID | MS_NODEV, nullptr) == 0;
    }

private:
    std::filesystem::path pasta_;
    std::string motivo_;
    bool montada_ = false;
};

// An environment variable (TMPDIR, XDG_CONFIG_HOME) set for a scope, then as it was: unset when it
// was unset.
class VariavelTrocada {
public:
    VariavelTrocada(const char* nome, const std::string& valor) : nome_(nome) {
        if (const char* v = std::getenv(nome)) {
            antes_ = v;
            havia_ = true;
        }
        ::setenv(nome, valor.c_str(), 1);
    }
    ~VariavelTrocada() { Restaurar(); }
    VariavelTrocada(const VariavelTrocada&) = delete;
    VariavelTrocada& operator=(const VariavelTrocada&) = delete;
    void Restaurar() const {
        if (havia_)
            ::setenv(nome_, antes_.c_str(), 1);
        else
            ::unsetenv(nome_);
    }

private:
    const char* nome_;
    std::string antes_;
    bool havia_ = false;
};

} // namespace teste
