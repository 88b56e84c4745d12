#pragma once

// The exports of a module package ("Modulos/<Name>.so"), found by name. All are optional; a
// package without _ModuleInfo is of no use. Every export catches everything: nothing crosses the
// C boundary as an exception.

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

#include "Exporta.h"
#include "LeituraEscritaModuloDebugGenerica.h"
#include "LeituraEscritaModuloGenerica.h"
#include "LeituraEscritaModuloGlobaisGenerica.h"
#include "ListaGenerica.h"
#include "TFrameModuloGenerico.h"

class QWidget;
class BlocoProjetoExe;
class ComponenteProjeto;

// Capability bits of the flags word of _ModuleInfo; bits above 10 are ignored.
enum FlagModulo : std::uint32_t {
    fmTemEditorPrincipal = 1u << 0,
    fmTemEditorPropriedades = 1u << 1,
    fmTemInit = 1u << 2,
    fmTemExec = 1u << 3,
    fmTemTabela = 1u << 4,
    fmOcultaConfigs = 1u << 5,
    fmOcultaParams = 1u << 6,
    fmUsaGlobais = 1u << 7,
    fmTemDebug = 1u << 8,
    fmTemPrecompile = 1u << 9,
    fmSomenteIDE = 1u << 10,
};

// One error line of _Compile: its text and, when it is about a placed block, that block (taken
// from LeituraEscritaModuloGenerica::GetBloco) so the program marks it on its diagram. Lines left
// with a table that _Compile answers true for are notes: shown, and the build goes on.
struct LinhaErroModulo {
    QString texto;
    BlocoProjetoExe* bloco = nullptr;
};
using ListaErrosModulo = std::vector<LinhaErroModulo>;

using ListaBlocosModulo = ListaGenerica<LeituraEscritaModuloGenerica>;

// Called by a main editor after it changed module data, with the diagram it changed (or null).
class NotificacaoModulo {
public:
    virtual void Modificado(ComponenteProjeto* diagrama) = 0;

protected:
    NotificacaoModulo() = default;
    ~NotificacaoModulo() = default;
};

// Declared here so that a package defining an export with another signature fails to compile, and
// the program's pointer types are these declarations' own.
// Two of them return a QString: program and packages are C++ on both sides, the C linkage only
// keeps the names plain.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wreturn-type-c-linkage"
#endif
extern "C" {
DRAVIK_VISIVEL void _ModuleInfo(QString* nome, QString* descricao, int* flags);
DRAVIK_VISIVEL const char* _GetModuleVersion();
// Empty when the block's defaults were written; else why the package refuses the block in this
// project (the program then does not place it).
DRAVIK_VISIVEL QString _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco,
                                           LeituraEscritaModuloGlobaisGenerica* globais);
DRAVIK_VISIVEL TFrameModuloGenerico* _CreatePropertyEditor(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                           LeituraEscritaModuloGlobaisGenerica* globais);
DRAVIK_VISIVEL QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono,
                                          NotificacaoModulo* aoModificar,
                                          LeituraEscritaModuloGlobaisGenerica* globais);
DRAVIK_VISIVEL void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug,
                                     LeituraEscritaModuloGenerica* bloco, QWidget* principal);
DRAVIK_VISIVEL bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug,
                                   LeituraEscritaModuloGenerica* bloco);
DRAVIK_VISIVEL bool _Precompile(ListaBlocosModulo* blocos, LeituraEscritaModuloGlobaisGenerica* globais);
DRAVIK_VISIVEL bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
                             LeituraEscritaModuloGlobaisGenerica* globais);
// Asked by the build for every placed block of the module: empty when the block can be built in
// this project, else why not (a stored diagram may hold a block the project's controller no
// longer offers). A package without it has every block built.
DRAVIK_VISIVEL QString _CheckBlock(LeituraEscritaModuloGenerica* bloco,
                                   LeituraEscritaModuloGlobaisGenerica* globais);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

using FnModuleInfo = decltype(&_ModuleInfo);
using FnGetModuleVersion = decltype(&_GetModuleVersion);
using FnWriteDefaultValues = decltype(&_WriteDefaultValues);
using FnCreatePropertyEditor = decltype(&_CreatePropertyEditor);
using FnCreateMainEditor = decltype(&_CreateMainEditor);
using FnCreateDebugForm = decltype(&_CreateDebugForm);
using FnBlockIsForced = decltype(&_BlockIsForced);
using FnPrecompile = decltype(&_Precompile);
using FnCompile = decltype(&_Compile);
using FnCheckBlock = decltype(&_CheckBlock);

namespace contrato_modulo {

// The export names, as the program looks them up.
inline constexpr const char* kModuleInfo = "_ModuleInfo";
inline constexpr const char* kGetModuleVersion = "_GetModuleVersion";
inline constexpr const char* kWriteDefaultValues = "_WriteDefaultValues";
inline constexpr const char* kCreatePropertyEditor = "_CreatePropertyEditor";
inline constexpr const char* kCreateMainEditor = "_CreateMainEditor";
inline constexpr const char* kCreateDebugForm = "_CreateDebugForm";
inline constexpr const char* kBlockIsForced = "_BlockIsForced";
inline constexpr const char* kPrecompile = "_Precompile";
inline constexpr const char* kCompile = "_Compile";
inline constexpr const char* kCheckBlock = "_CheckBlock";

} // namespace contrato_modulo
