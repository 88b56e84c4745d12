#pragma once

// An interface package loaded by file name from "Interfaces", as the program loads it, with its
// transport made and released through the contract's exports.

#include <ContratoInterface.h>
#include <PacoteTeste.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

class PacoteInterface : public teste::PacoteTeste {
public:
    explicit PacoteInterface(const std::string& nome) : PacoteTeste("Interfaces", nome) {
        // In a test program without Qt the package brings Qt's libraries and takes them away again,
        // and one of them leaves its start-up allocation behind for the leak check: keep it loaded.
        if (Carregado())
            if (void* h = ::dlopen(Caminho().c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE))
                ::dlclose(h);
    }

    KyInterface* Criar() const {
        auto f = Funcao<FnCreateInterface>(contrato_interface::kCreateInterface);
        return f != nullptr ? f() : nullptr;
    }
    void Destruir(KyInterface* t) const {
        if (auto f = Funcao<FnDestroyInterface>(contrato_interface::kDestroyInterface))
            f(t);
    }
    // The package's default configuration block.
    std::string Bloco() const {
        int tamanho = 0;
        void* b = Funcao<FnGetDefaultConfigs>(contrato_interface::kGetDefaultConfigs)(&tamanho);
        std::string s(static_cast<const char*>(b), static_cast<std::size_t>(tamanho));
        std::free(b);
        return s;
    }
};
