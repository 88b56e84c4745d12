// A package that exports every call the program makes of a package as its start code, each one
// dying while a file named after it lies beside the package ("<package>.<export>") and answering
// well otherwise: a start that ends in any of them is to be known at the next.
#include <cstdlib>
#include <cstring>
#include <string>

#include "ContratoEquipamento.h"
#include "ContratoInterface.h"
#include "ContratoModulo.h"
#include "MorrerSe.h"

extern "C" {
DRAVIK_VISIVEL const char* _GetCompilerVersion();
DRAVIK_VISIVEL const char* _GetLinkerVersion();
}

DRAVIK_EXPORTA void _ModuleInfo(QString* nome, QString* descricao, int* flags) {
    pacote_teste::MorrerSe("_ModuleInfo");
    *nome = QStringLiteral("part");
    *descricao = QStringLiteral("Partida");
    *flags = 0;
}

DRAVIK_EXPORTA const char* _GetModuleVersion() {
    pacote_teste::MorrerSe("_GetModuleVersion");
    return "1.0";
}

DRAVIK_EXPORTA const char* _GetInterfaceVersion() {
    pacote_teste::MorrerSe("_GetInterfaceVersion");
    return "1.0";
}

DRAVIK_EXPORTA const char* _GetInterfaceDescription() {
    pacote_teste::MorrerSe("_GetInterfaceDescription");
    return "Partida";
}

DRAVIK_EXPORTA const char* _GetCompilerVersion() {
    pacote_teste::MorrerSe("_GetCompilerVersion");
    return "1.0";
}

DRAVIK_EXPORTA const char* _GetLinkerVersion() {
    pacote_teste::MorrerSe("_GetLinkerVersion");
    return "1.0";
}

DRAVIK_EXPORTA void* _GetDefaultConfigs(int* tamanho) {
    pacote_teste::MorrerSe("_GetDefaultConfigs");
    *tamanho = 4;
    return std::calloc(4, 1);
}

DRAVIK_EXPORTA const char* _FormatAddress(unsigned endereco) {
    pacote_teste::MorrerSe("_FormatAddress");
    static char texto[16];
    std::strncpy(texto, std::to_string(endereco).c_str(), sizeof texto - 1);
    return texto;
}

DRAVIK_EXPORTA int _GetEquipVersion() {
    pacote_teste::MorrerSe("_GetEquipVersion");
    return 1;
}

DRAVIK_EXPORTA int _ConfigSize(unsigned int, int* tamanho) {
    pacote_teste::MorrerSe("_ConfigSize");
    *tamanho = 4;
    return contrato_equip::kOk;
}

DRAVIK_EXPORTA int _GetDefaults(int, std::uint8_t* bloco, int tamanho) {
    pacote_teste::MorrerSe("_GetDefaults");
    std::memset(bloco, 0, static_cast<std::size_t>(tamanho));
    return contrato_equip::kOk;
}
