// A module package whose initialiser loads a library of its own from "lib9" beside it, as a package
// that picks an optional back end at its load does; none of its tables names it.
#include <dlfcn.h>

#include <string>

#include "ContratoModulo.h"

namespace {

using Versao = const char* (*)();

const char* versao = [] {
    Dl_info aqui{};
    if (::dladdr(reinterpret_cast<const void*>(&versao), &aqui) == 0 || aqui.dli_fname == nullptr)
        return "";
    std::string pasta = aqui.dli_fname;
    pasta.resize(pasta.rfind('/') + 1);
    void* biblioteca = ::dlopen((pasta + "lib9/libdravik_teste_propria.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    auto f = biblioteca != nullptr
                 ? reinterpret_cast<Versao>(::dlsym(biblioteca, "dravik_teste_biblioteca_propria"))
                 : nullptr;
    return f != nullptr ? f() : "";
}();

} // namespace

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    *nome = QStringLiteral("carp");
    *descricao = QStringLiteral("Carrega na partida");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    return versao;
}
