/*
 * Keeps one dlopen handle for the life of the object and looks up each export by name when it is
 * called. A transport's code lives in the loaded library, so what Criar returns must go back
 * through Destruir before the Pacote is destroyed.
 */
#pragma once

// Loads an interface package by file name from the folder "Interfaces" of the build's
// installation tree, as the program does.

#include "KyInterfaceExports.h"

#include <dlfcn.h>

#include <cstdlib>
#include <string>

class Pacote {
public:
    explicit Pacote(const std::string& nome) {
        const char* dist = std::getenv("DRAVIK_DIST");
        caminho_ = std::string(dist != nullptr ? dist : DRAVIK_DIST_PADRAO) + "/Interfaces/" + nome + ".so";
        handle_ = ::dlopen(caminho_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~Pacote() {
        if (handle_ != nullptr) ::dlclose(handle_);
    }
    // A copy would close the same handle a second time.
    Pacote(const Pacote&) = delete;
    Pacote& operator=(const Pacote&) = delete;

    bool Carregado() const { return handle_ != nullptr; }
    const std::string& Caminho() const { return caminho_; }

    // Gives null for a package that did not load or a name it lacks. F must match the export's
    // real signature, since the cast checks nothing.
    template <typename F> F Funcao(const char* nome) const {
        return handle_ != nullptr ? reinterpret_cast<F>(::dlsym(handle_, nome)) : nullptr;
    }

    KyInterface* Criar() const {
        auto f = Funcao<KyCreateInterfaceFn>(ky_exports::kCreateInterface);
        return f != nullptr ? f() : nullptr;
    }
    void Destruir(KyInterface* t) const {
        if (auto f = Funcao<KyDestroyInterfaceFn>(ky_exports::kDestroyInterface)) f(t);
    }
    std::string Bloco() const {
        int tamanho = 0;
        void* b = Funcao<KyGetDefaultConfigsFn>(ky_exports::kGetDefaultConfigs)(&tamanho);
        std::string s(static_cast<const char*>(b), static_cast<std::size_t>(tamanho));
        std::free(b);
        return s;
    }

private:
    std::string caminho_;
    void* handle_ = nullptr;
};
