#pragma once

#include "ContratoModulo.h"

class ModuloInfo;

// The exports of one loaded module package, each looked up by its contract name once; a missing
// export (or a package that is not loaded) is null.
class ExportsModulo {
public:
    explicit ExportsModulo(const ModuloInfo& info);

    FnWriteDefaultValues writeDefaultValues = nullptr;
    FnCreatePropertyEditor createPropertyEditor = nullptr;
    FnCreateMainEditor createMainEditor = nullptr;
    FnCreateDebugForm createDebugForm = nullptr;
    FnBlockIsForced blockIsForced = nullptr;
    FnPrecompile precompile = nullptr;
    FnCompile compile = nullptr;
    FnCheckBlock checkBlock = nullptr;
};
