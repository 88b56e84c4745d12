#pragma once

// A fresh folder on one of the file systems the writer's and the saves' rows run on: the machine's
// disk (the folder the test runs in), tmpfs (/dev/shm), or FUSE (bindfs: no unnamed files, no
// one-step renames). Where that file system cannot be had here, `Motivo()` says why and the row
// skips. The folder goes with the object, and the FUSE mount with it.

#include <sys/statfs.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>

#include "MontagemFuse.h"

namespace teste {

// The file systems' names, as the rows are named (NomeDoSistema names a row by its own).
inline constexpr const char* kSistemas[] = {"disco", "tmpfs", "fuse"};
template <class Parametro> std::string NomeDoSistema(const Parametro& p) {
    return p.param;
}

class PastaNoSistema {
public:
    explicit PastaNoSistema(std::string_view sistema) {
        std::filesystem::path raiz;
        if (sistema == "fuse") {
            fuse_ = std::make_unique<MontagemFuse>();
            motivo_ = fuse_->Motivo();
            raiz = fuse_->Pasta();
        } else if (sistema == "tmpfs") {
            constexpr long kTmpfs = 0x01021994; // TMPFS_MAGIC
            struct statfs s {};
            raiz = "/dev/shm";
            if (::statfs(raiz.c_str(), &s) != 0 || static_cast<long>(s.f_type) != kTmpfs)
                motivo_ = "no tmpfs at /dev/shm here";
        } else {
            raiz = std::filesystem::current_path();
        }
        if (!motivo_.empty())
            return;
        std::string modelo = (raiz / "dravik_sistema_XXXXXX").string();
        if (::mkdtemp(modelo.data()))
            pasta_ = modelo;
        else
            motivo_ = "no folder could be made in " + raiz.string();
    }
    ~PastaNoSistema() {
        std::error_code e;
        if (!pasta_.empty())
            std::filesystem::remove_all(pasta_, e);
    }
    PastaNoSistema(const PastaNoSistema&) = delete;
    PastaNoSistema& operator=(const PastaNoSistema&) = delete;

    // Empty when the folder is there; else why not.
    const std::string& Motivo() const { return motivo_; }
    const std::filesystem::path& Pasta() const { return pasta_; }

private:
    std::unique_ptr<MontagemFuse> fuse_; // goes after the folder
    std::string motivo_;
    std::filesystem::path pasta_;
};

} // namespace teste
