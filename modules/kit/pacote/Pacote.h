#pragma once

// What a module package is, for the exports written once in ExportsPacote.h: its identity and the
// functions behind each export. A null function is an export with nothing behind it (no page, no
// main editor, no debug form, never forced).

#include <QString>

#include "ContratoModulo.h"
#include "ExportaProtegido.h"

namespace kit {

struct Pacote {
    InfoModulo (*info)() = nullptr;
    const char* versao = "";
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

} // namespace kit
