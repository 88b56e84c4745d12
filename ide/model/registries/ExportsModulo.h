#pragma once

#include "ContratoModulo.h"
#include "ExportacaoPacote.h"

class ModuloInfo;

// The exports of one loaded module package, each looked up by its contract name once; a missing
// export (or a package that is not loaded) is null.
class ExportsModulo {
public:
    explicit ExportsModulo(const ModuloInfo& info);

    ExportacaoPacote<FnWriteDefaultValues> writeDefaultValues;
    ExportacaoPacote<FnCreatePropertyEditor> createPropertyEditor;
    ExportacaoPacote<FnCreateMainEditor> createMainEditor;
    ExportacaoPacote<FnCreateDebugForm> createDebugForm;
    ExportacaoPacote<FnBlockIsForced> blockIsForced;
    ExportacaoPacote<FnPrecompile> precompile;
    ExportacaoPacote<FnCompile> compile;
    ExportacaoPacote<FnCheckBlock> checkBlock;
};
