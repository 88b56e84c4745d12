/*
 * Turns a package descriptor into the C-named functions a host calls. An inline function checks
 * the pointers and the descriptor's optional callback, then calls it inside a guard that settles
 * what an exception becomes. The macros only forward to these functions, except for the version,
 * which is read straight from the descriptor. Their argument is pasted into each function body, so
 * it must name a descriptor visible where the macro is expanded. A missing callback means
 * something different per export: no editor, a failed compilation, nothing forced, or, for the
 * step before a build, success.
 */
#pragma once

// The exports of a module package, written once over its descriptor (a `kit::Pacote`). Every
// package expands DRAVIK_EXPORTS_MODULO; one with force dialogs adds DRAVIK_EXPORTS_MODULO_DEBUG,
// one that prepares its blocks before a build adds DRAVIK_EXPORTS_MODULO_PRECOMPILAR, one that
// keeps some placed blocks out of a build adds DRAVIK_EXPORTS_MODULO_VERIFICAR. Which
// exports a package has is part of its contract: the program asks for each by name.
// Nothing leaves an export as an exception.

#include "ExportaProtegido.h"
#include "Pacote.h"

namespace kit::exportacao {

// Any of the host's out-arguments may be null.
inline void ModuleInfo(const Pacote& p, QString* nome, QString* descricao, int* flags) noexcept {
    // Each out-argument is filled on its own, so the host may ask for one and pass null for the
    // others. An exception part way leaves those already filled as they are.
    ProtegidoSemRetorno([&] {
        if (nome != nullptr)
            *nome = QString::fromUtf8(p.identidade.id);
        if (descricao != nullptr)
            *descricao = QString::fromUtf8(p.identidade.descricao);
        if (flags != nullptr)
            *flags = p.identidade.flags;
    });
}

// An exception from the package's defaults refuses the block with its text.
inline QString WriteDefaultValues(const Pacote& p, LeituraEscritaModuloGenerica* bloco,
                                  LeituraEscritaModuloGlobaisGenerica* globais) noexcept {
    // The callback's only way to refuse is to throw; nothing it returns is looked at. `globais` is
    // handed on unchecked here and in the functions below, so a callback must allow for whatever
    // the host passed.
    return RecusaProtegida([&] {
        if (bloco != nullptr && p.valoresPadrao != nullptr)
            p.valoresPadrao(*bloco, globais);
    });
}

inline TFrameModuloGenerico* CreatePropertyEditor(const Pacote& p, LeituraEscritaModuloGenerica* bloco,
                                                  QWidget* dono,
                                                  LeituraEscritaModuloGlobaisGenerica* globais) noexcept {
    return Protegido<TFrameModuloGenerico*>(nullptr, [&]() -> TFrameModuloGenerico* {
        // Null covers three cases the host cannot tell apart: no block, a package without a page,
        // and a page whose construction threw.
        return bloco != nullptr && p.pagina != nullptr ? p.pagina(bloco, dono, globais) : nullptr;
    });
}

inline QWidget* CreateMainEditor(const Pacote& p, ListaBlocosModulo* blocos, QWidget* dono,
                                 NotificacaoModulo* aoModificar,
                                 LeituraEscritaModuloGlobaisGenerica* globais) noexcept {
    return Protegido<QWidget*>(nullptr, [&]() -> QWidget* {
        // Only the list is checked, while `dono` and `aoModificar` reach the package as they came.
        // An exception also ends in null.
        return blocos != nullptr && p.editorPrincipal != nullptr
                   ? p.editorPrincipal(blocos, dono, aoModificar, globais)
                   : nullptr;
    });
}

inline bool Compile(const Pacote& p, ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,
                    LeituraEscritaModuloGlobaisGenerica* globais) noexcept {
    return CompilarProtegido(erros, p.prefixoErros, [&] {
        // Comes before everything else: a package with this text never compiles, even if it also
        // has a `compilar`. The text is reported with a null block, since it concerns the package
        // and not one placed block.
        if (p.semCompilacao != nullptr) {
            ErroBloco(erros, QString::fromUtf8(p.semCompilacao), nullptr);
            return false;
        }
        // Returns false without adding an error, unlike the case above. All four are needed, as
        // the three pointers are dereferenced in the call.
        if (blocos == nullptr || codigo == nullptr || erros == nullptr || p.compilar == nullptr)
            return false;
        // The host's own code list is passed, so lines added before a false result or an exception
        // are not taken back here.
        return p.compilar(*blocos, *codigo, *erros, globais);
    });
}

inline void CreateDebugForm(const Pacote& p, LeituraEscritaModuloDebugGenerica* debug,
                            LeituraEscritaModuloGenerica* bloco, QWidget* principal) noexcept {
    // With no return value, a missing dialog, a null argument and an exception all look the same
    // to the host: nothing is reported.
    ProtegidoSemRetorno([&] {
        if (debug != nullptr && bloco != nullptr && p.dialogoDebug != nullptr)
            p.dialogoDebug(*debug, *bloco, principal);
    });
}

inline bool BlockIsForced(const Pacote& p, LeituraEscritaModuloDebugGenerica* debug,
                          LeituraEscritaModuloGenerica* bloco) noexcept {
    // False is also the answer for a null argument, a package without `forcado` and an exception,
    // so it does not prove that the package was asked.
    return Protegido(false, [&] {
        return debug != nullptr && bloco != nullptr && p.forcado != nullptr && p.forcado(*debug, *bloco);
    });
}

inline bool Precompile(const Pacote& p, ListaBlocosModulo* blocos,
                       LeituraEscritaModuloGlobaisGenerica* globais) noexcept {
    return Protegido(false, [&] {
        // The reverse of Compile: having nothing to prepare is success. A null list or a package
        // without `preCompilar` gives true, and false comes only from the callback's own answer or
        // an exception. The order matters, as the list is dereferenced last.
        return blocos == nullptr || p.preCompilar == nullptr || p.preCompilar(*blocos, globais);
    });
}

// Like the defaults: an exception refuses the block with its text.
inline QString CheckBlock(const Pacote& p, LeituraEscritaModuloGenerica* bloco,
                          LeituraEscritaModuloGlobaisGenerica* globais) noexcept {
    // As with the defaults, a block is refused only by throwing. A null block or a package without
    // `verificar` runs no check, so nothing is refused.
    return RecusaProtegida([&] {
        if (bloco != nullptr && p.verificar != nullptr)
            p.verificar(*bloco, globais);
    });
}

} // namespace kit::exportacao

// The six exports every module package has.
#define DRAVIK_EXPORTS_MODULO(pacote)                                                                        \
    extern "C" void _ModuleInfo(QString* nome, QString* descricao, int* flags) {                             \
        ::kit::exportacao::ModuleInfo(pacote, nome, descricao, flags);                                       \
    }                                                                                                        \
    extern "C" const char* _GetModuleVersion() {                                                             \
        return (pacote).identidade.versao;                                                                   \
    }                                                                                                        \
    extern "C" QString _WriteDefaultValues(LeituraEscritaModuloGenerica* bloco,                              \
                                           LeituraEscritaModuloGlobaisGenerica* globais) {                   \
        return ::kit::exportacao::WriteDefaultValues(pacote, bloco, globais);                                \
    }                                                                                                        \
    extern "C" TFrameModuloGenerico* _CreatePropertyEditor(                                                  \
        LeituraEscritaModuloGenerica* bloco, QWidget* dono, LeituraEscritaModuloGlobaisGenerica* globais) {  \
        return ::kit::exportacao::CreatePropertyEditor(pacote, bloco, dono, globais);                        \
    }                                                                                                        \
    extern "C" QWidget* _CreateMainEditor(ListaBlocosModulo* blocos, QWidget* dono,                          \
                                          NotificacaoModulo* aoModificar,                                    \
                                          LeituraEscritaModuloGlobaisGenerica* globais) {                    \
        return ::kit::exportacao::CreateMainEditor(pacote, blocos, dono, aoModificar, globais);              \
    }                                                                                                        \
    extern "C" bool _Compile(ListaBlocosModulo* blocos, QStringList* codigo, ListaErrosModulo* erros,        \
                             LeituraEscritaModuloGlobaisGenerica* globais) {                                 \
        return ::kit::exportacao::Compile(pacote, blocos, codigo, erros, globais);                           \
    }

// The force dialog and the forced state of a placed block.
#define DRAVIK_EXPORTS_MODULO_DEBUG(pacote)                                                                  \
    extern "C" void _CreateDebugForm(LeituraEscritaModuloDebugGenerica* debug,                               \
                                     LeituraEscritaModuloGenerica* bloco, QWidget* principal) {              \
        ::kit::exportacao::CreateDebugForm(pacote, debug, bloco, principal);                                 \
    }                                                                                                        \
    extern "C" bool _BlockIsForced(LeituraEscritaModuloDebugGenerica* debug,                                 \
                                   LeituraEscritaModuloGenerica* bloco) {                                    \
        return ::kit::exportacao::BlockIsForced(pacote, debug, bloco);                                       \
    }

// The step before a build.
#define DRAVIK_EXPORTS_MODULO_PRECOMPILAR(pacote)                                                            \
    extern "C" bool _Precompile(ListaBlocosModulo* blocos, LeituraEscritaModuloGlobaisGenerica* globais) {   \
        return ::kit::exportacao::Precompile(pacote, blocos, globais);                                       \
    }

// The check of each placed block at a build.
#define DRAVIK_EXPORTS_MODULO_VERIFICAR(pacote)                                                              \
    extern "C" QString _CheckBlock(LeituraEscritaModuloGenerica* bloco,                                      \
                                   LeituraEscritaModuloGlobaisGenerica* globais) {                           \
        return ::kit::exportacao::CheckBlock(pacote, bloco, globais);                                        \
    }
