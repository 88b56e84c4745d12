// A package that exports every call the program makes of a package as its start code, each one
// dying while a file named after it lies beside the package ("<package>.<export>") and answering
// well otherwise: a start that ends in any of them is to be known at the next.
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <sys/stat.h>

#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"

extern "C" {
DRAVIK_VISIVEL const char* _GetCompilerVersion();
DRAVIK_VISIVEL const char* _GetLinkerVersion();
}

namespace {

void MorrerSe(const char* exportacao) {
    static const int marca = 0;
    Dl_info aqui{};
    struct stat s {};
    if (::dladdr(&marca, &aqui) != 0 && aqui.dli_fname != nullptr &&
        ::stat((std::string(aqui.dli_fname) + '.' + exportacao).c_str(), &s) == 0)
        std::raise(SIGSEGV);
}

} // namespace

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    MorrerSe("_ModuleInfo");
    *nome = QStringLiteral("part");
    *descricao = QStringLiteral("Partida");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    MorrerSe("_GetModuleVersion");
    return "1.0";
}

DRAVIK_EXPORTA const char* _GetInterfaceVersion() {
    MorrerSe("_GetInterfaceVersion");
    return "1.0";
}

DRAVIK_EXPORTA const char* _GetInterfaceDescription() {
    MorrerSe("_GetInterfaceDescription");
    return "Partida";
}

DRAVIK_EXPORTA const char* _GetCompilerVersion() {
    MorrerSe("_GetCompilerVersion");
    return "1.0";
}

DRAVIK_EXPORTA const char* _GetLinkerVersion() {
    MorrerSe("_GetLinkerVersion");
    return "1.0";
}

DRAVIK_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    MorrerSe("_GetDefaultConfigs");
    *tamanho = 4;
    return std::calloc(4, 1);
}

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    MorrerSe("_FormatAddress");
    static char texto[16];
    std::strncpy(texto, std::to_string(endereco).c_str(), sizeof texto - 1);
    return texto;
}

DRAVIK_EXPORTA int _GetEquipVersion() {
    MorrerSe("_GetEquipVersion");
    return 1;
}

DRAVIK_EXPORTA int _ConfigSize(unsigned int, int* tamanho) {
    MorrerSe("_ConfigSize");
    *tamanho = 4;
    return contrato_equip::kOk;
}

DRAVIK_EXPORTA int _GetDefaults(int, std::uint8_t* bloco, int tamanho) {
    MorrerSe("_GetDefaults");
    std::memset(bloco, 0, static_cast<std::size_t>(tamanho));
    return contrato_equip::kOk;
}
