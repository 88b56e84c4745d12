#pragma once

// A package loaded by file name from a folder of the build's installation tree ("Interfaces",
// "Equipamentos", "Modulos"), as the program loads it. The tree is DRAVIK_DIST when set, else the
// build's own (DRAVIK_DIST_DIR, defined for every test program).

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace teste {

inline std::string PastaDist() {
    const char* dist = std::getenv("DRAVIK_DIST");
    return dist != nullptr && *dist != '\0' ? std::string(dist) : std::string(DRAVIK_DIST_DIR);
}

class PacoteTeste {
public:
    // `pasta` is the folder below the installation tree, `nome` the file name without ".so".
    PacoteTeste(const std::string& pasta, const std::string& nome)
        : PacoteTeste(PastaDist() + "/" + pasta + "/" + nome + ".so") {}
    explicit PacoteTeste(std::string caminho) : caminho_(std::move(caminho)) {
        handle_ = ::dlopen(caminho_.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) {
            const char* e = ::dlerror();
            erro_ = e != nullptr ? e : "dlopen";
        }
    }
    ~PacoteTeste() {
        if (handle_ != nullptr)
            ::dlclose(handle_);
    }
    PacoteTeste(const PacoteTeste&) = delete;
    PacoteTeste& operator=(const PacoteTeste&) = delete;

    bool Carregado() const { return handle_ != nullptr; }
    const std::string& Caminho() const { return caminho_; }
    const std::string& Erro() const { return erro_; }

    // The export of that name as the contract's pointer type, or null.
    template <typename F> F Funcao(const char* nome) const {
        return handle_ != nullptr ? reinterpret_cast<F>(::dlsym(handle_, nome)) : nullptr;
    }

private:
    std::string caminho_;
    std::string erro_;
    void* handle_ = nullptr;
};

} // namespace teste
