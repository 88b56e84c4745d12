#pragma once

// What a module package is, for the exports written once in ExportsPacote.h: its identity and the
// functions behind each export. A null function is an export with nothing behind it (no page, no
// main editor, no debug form, never forced).

#include <type_traits>

#include <QString>

#include "ContratoModulo.h"
#include "ExportaProtegido.h"
#include "IdentidadeModulo.h"

namespace kit {

struct Pacote {
    IdentidadeModulo identidade;
    // Called with a placed block; what it throws refuses the block, its text shown to the user.
    void (*valoresPadrao)(LeituraEscritaModuloGenerica& bloco,
                          LeituraEscritaModuloGlobaisGenerica* globais) = nullptr;
    TFrameModuloGenerico* (*pagina)(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                                    LeituraEscritaModuloGlobaisGenerica* globais) = nullptr;
    QWidget* (*editorPrincipal)(ListaBlocosModulo* blocos, QWidget* dono, NotificacaoModulo* aoModificar,
                                LeituraEscritaModuloGlobaisGenerica* globais) = nullptr;
    bool (*compilar)(ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
                     LeituraEscritaModuloGlobaisGenerica* globais) = nullptr;
    // What begins the error line of an exception that leaves `compilar` (UTF-8, "MP-BUS: ").
    const char* prefixoErros = nullptr;
    // A module with nothing to build answers this line (UTF-8) and false.
    const char* semCompilacao = nullptr;
    void (*dialogoDebug)(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco,
                         QWidget* principal) = nullptr;
    bool (*forcado)(LeituraEscritaModuloDebugGenerica& debug, LeituraEscritaModuloGenerica& bloco) = nullptr;
    bool (*preCompilar)(ListaBlocosModulo& blocos, LeituraEscritaModuloGlobaisGenerica* globais) = nullptr;
    // Called by the build with each placed block; what it throws keeps the build from going on,
    // its text shown at the block.
    void (*verificar)(LeituraEscritaModuloGenerica& bloco,
                      LeituraEscritaModuloGlobaisGenerica* globais) = nullptr;
};

// The descriptor's shapes over a package's own functions, so that a package names them instead of
// wrapping each in a lambda: its compiler and defaults with or without the globals, its page by
// its static `Criar` or its constructor (block and owner in either order).
template <auto F>
bool CompilarCom(ListaBlocosModulo& blocos, QStringList& codigo, ListaErrosModulo& erros,
                 LeituraEscritaModuloGlobaisGenerica* globais) {
    if constexpr (std::is_invocable_v<decltype(F), ListaBlocosModulo&, QStringList&, ListaErrosModulo&,
                                      LeituraEscritaModuloGlobaisGenerica*>)
        return F(blocos, codigo, erros, globais);
    else
        return F(blocos, codigo, erros);
}

template <auto F>
void PadraoCom(LeituraEscritaModuloGenerica& bloco, LeituraEscritaModuloGlobaisGenerica* globais) {
    if constexpr (std::is_invocable_v<decltype(F), LeituraEscritaModuloGenerica&,
                                      LeituraEscritaModuloGlobaisGenerica*>)
        F(bloco, globais);
    else
        F(bloco);
}

template <typename T>
TFrameModuloGenerico* PaginaDe(LeituraEscritaModuloGenerica* bloco, QWidget* dono,
                               LeituraEscritaModuloGlobaisGenerica* globais) {
    if constexpr (requires { T::Criar(bloco, dono, globais); })
        return T::Criar(bloco, dono, globais);
    else if constexpr (requires { T::Criar(bloco, dono); })
        return T::Criar(bloco, dono);
    else if constexpr (std::is_constructible_v<T, LeituraEscritaModuloGenerica*, QWidget*>)
        return new T(bloco, dono);
    else
        return new T(dono, bloco);
}

} // namespace kit
