#pragma once

// The module's main editor: every BACnet client request of the project, one row per block,
// sortable by any column, edited by double click, with the list's print and spreadsheet export.

#include <functional>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "ExportaPlanilha.h"
#include "ListaImpressao.h"
#include "TFrameModuloGenerico.h"

class QDialog;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace bacc {

class TFrameBACCMainEditor : public TFrameModuloGenerico {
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

    void AtualizarLista();
    // The rows' texts in the list's current order, columns as shown.
    QList<QStringList> LinhasOrdenadas() const;
    // What "Imprimir" prints and "Exportar..." writes: the rows in the list's current order.
    kit::ListaImpressao Impressao() const;
    kit::ExportaPlanilha Planilha() const;
    // The request of a row in a modal dialog; applied and the list rebuilt when it closes with OK.
    void EditarLinha(QTreeWidgetItem* linha);

    // The texts of one row, in column order. A value that is absent or no number shows "Erro".
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco,
                                   LeituraEscritaModuloGenerica* primeiro);
    // Orders two texts of a column: "Device ID" by their integers (a text that is none counts as
    // -1), every other column by character codes.
    static bool Menor(int coluna, const QString& a, const QString& b);

    // Called with the editing dialog just built, before it runs: tests answer it.
    std::function<void(QDialog&)> aoAbrirDialogo;

private:
    void Colorir();
    void Imprimir();
    void Exportar();

    ListaBlocosModulo* blocos_;
    NotificacaoModulo* aoModificar_;
    QTreeWidget* vt_;
    QPushButton* btnImprimir_;
    QPushButton* btnExportar_;
};

} // namespace bacc
