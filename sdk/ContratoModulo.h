#pragma once

// The exports of a module package ("Modulos/<Name>.so"), found by name. All are optional; a
// package without _ModuleInfo is of no use. Every export catches everything: nothing crosses the
// C boundary as an exception.

#include <cstdint>
#include <vector>

#include <QString>
#include <QStringList>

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
// from LeituraEscritaModuloGenerica::GetBloco) so the program marks it on its diagram.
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

extern "C" {
using FnModuleInfo = void (*)(QString* nome, QString* descricao, int* flags);
using FnGetModuleVersion = const char* (*)();
using FnWriteDefaultValues = void (*)(LeituraEscritaModuloGenerica* bloco,
                                      LeituraEscritaModuloGlobaisGenerica* globais);
using FnCreatePropertyEditor = TFrameModuloGenerico* (*)(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                                         LeituraEscritaModuloGlobaisGenerica* globais);
using FnCreateMainEditor = QWidget* (*)(ListaBlocosModulo* blocos, QWidget* dono,
                                        NotificacaoModulo* aoModificar,
                                        LeituraEscritaModuloGlobaisGenerica* globais);
using FnCreateDebugForm = void (*)(LeituraEscritaModuloDebugGenerica* debug,
                                   LeituraEscritaModuloGenerica* bloco, QWidget* principal);
using FnBlockIsForced = bool (*)(LeituraEscritaModuloDebugGenerica* debug,
                                 LeituraEscritaModuloGenerica* bloco);
using FnPrecompile = bool (*)(ListaBlocosModulo* blocos, LeituraEscritaModuloGlobaisGenerica* globais);
using FnCompile = bool (*)(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
                           LeituraEscritaModuloGlobaisGenerica* globais);
}

// Marks a module package export (C linkage, visible despite the package's hidden default).
#define DRAVIK_EXPORT_MODULO extern "C" __attribute__((visibility("default")))
