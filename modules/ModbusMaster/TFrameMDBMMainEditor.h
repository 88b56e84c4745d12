#pragma once

// The module's main editor: every Modbus master request of the project, one row per block,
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

namespace mdbm {

class TFrameMDBMMainEditor : public TFrameModuloGenerico {
public:
    enum Coluna {
        kColDiagrama,
        kColNome,
        kColTipo,
        kColModo,
        kColServico,
        kColEndereco,
        kColFuncao,
        kColRegistro,
        kColDescricao,
        kColunas
    };

    TFrameMDBMMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar, QWidget* dono);

    // The module window never calls it; a main editor writes nothing of its own.
    bool Aplicar() override { return false; }

    void AtualizarLista();
    // The rows' texts in the list's current order, columns as shown.
    QList<QStringList> LinhasOrdenadas() const;
    // What "Imprimir" prints and "Exportar..." writes: the rows in the list's current order.
    kit::ListaImpressao Impressao() const;
    kit::ExportaPlanilha Planilha() const;
    // The request of a row in a modal dialog; applied and the list rebuilt when it closes with OK.
    void EditarLinha(QTreeWidgetItem* linha);

    // The texts of one row, in column order; `primeiro` names the services. A value that is
    // absent or no number where a number is needed shows "Erro".
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco,
                                   LeituraEscritaModuloGenerica* primeiro);
    // "BIT", "UINT16".."INT32" by format, "FLOAT", or "Erro".
    static QString GetTextoModo(const QString& subtipo, qint64 formato);
    // "01 - Read coils" and the other codes of the list, or "Erro".
    static QString GetTextoFuncao(qint64 funcao);
    // The RTU slave as stored, or "a.b.c.d:port / unit" for an IP service ("Erro" for an address
    // that is no number).
    static QString GetTextoEndereco(const QString& servico, const QString& endereco1, const QString& porta,
                                    const QString* unidade);
    // Orders two texts of a column: "Registro" by their integers (a text that is none counts as
    // -1), every other column by character codes.
    static bool Menor(int coluna, const QString& a, const QString& b);

    // Called with the editing dialog just built, before it runs: tests answer it.
    std::function<void(QDialog&)> aoAbrirDialogo;

private:
    void Colorir();

    ListaBlocosModulo* blocos_;
    NotificacaoModulo* aoModificar_;
    QTreeWidget* vt_;
    QPushButton* btnImprimir_;
    QPushButton* btnExportar_;
};

} // namespace mdbm
