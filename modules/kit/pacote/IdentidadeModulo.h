#pragma once

// Who a module package is: what _ModuleInfo and _GetModuleVersion answer. One constant in the
// package's rules header, read by its descriptor (Pacote.h) and by its own code. Texts in UTF-8.

namespace kit {

struct IdentidadeModulo {
    const char* id = "";
    const char* descricao = "";
    const char* versao = "";
    int flags = 0;
};

} // namespace kit
