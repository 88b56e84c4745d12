#pragma once

// The module's main editor: every BACnet client request of the project, one row per block,
// sortable by any column, edited by double click, with the list's print and spreadsheet export.

#include <QString>
#include <QStringList>

#include "EditorLista.h"

namespace bacc {

class TFrameBACCMainEditor : public kit::EditorLista {
public:
    enum Coluna {
        kColDiagrama,
        kColTipo,
        kColModo,
        kColServico,
        kColDeviceId,
        kColObjeto,
        kColPropriedade,
        kColDescricao,
        kColunas
    };

    TFrameBACCMainEditor(QWidget* dono, ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar);

    // A main editor writes nothing of its own.
    bool Aplicar() override { return true; }

    // The texts of one row, in column order. A value that is absent or no number shows "Erro".
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco,
                                   LeituraEscritaModuloGenerica* primeiro);
};

} // namespace bacc
