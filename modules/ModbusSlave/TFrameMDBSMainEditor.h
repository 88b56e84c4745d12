#pragma once

// The module's main editor: the project's register map, one checkable row per block, sorted by a
// header click on the sortable columns, rows checked by hand or by type and changed in bulk
// (offset, renumbering, limits), edited by double click, printed and exported.

#include <functional>

#include <QString>
#include <QStringList>

#include "ContratoModulo.h"
#include "ExportaPlanilha.h"
#include "ListaImpressao.h"
#include "TFrameModuloGenerico.h"

class QDialog;
class QMenu;
class QPushButton;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mdbs {

class TFrameMDBSMainEditor : public TFrameModuloGenerico {
public:
    enum Coluna {
        kColDiagrama,
        kColNome,
        kColRegistro,
        kColTamanho,
        kColTipo,
        kColEscrita,
        kColConfig,
        kColMinimo,
        kColMaximo,
        kColDescricao,
        kColunas
    };

    TFrameMDBSMainEditor(ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar, QWidget* dono);

    // The module window never calls it; a main editor writes nothing of its own.
    bool Aplicar() override { return false; }

    void AtualizarLista();
    QList<QStringList> LinhasOrdenadas() const;
    kit::ListaImpressao Impressao() const;
    kit::ExportaPlanilha Planilha() const;

    // The texts of one row, in column order; "Erro" for a value the block lacks.
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco);
    static QString GetTextoTipo(const QString& tipo);
    static int GetNumRegistros(const QString& tipo);
    // Sorts by a sortable column ("Diagrama", "Nome", "Registro", "Tipo", "Descrição"); false for
    // the others, which do not sort.
    bool Ordenar(int coluna, Qt::SortOrder ordem);
    // "Registro": numbers by value before texts, texts by character codes; the other sortable
    // columns by character codes. A strict order for any mix.
    static bool Menor(int coluna, const QString& a, const QString& b);

    // The check boxes: all, none, inverted, or exactly the rows of a type text ("UINT16", ...).
    void SelecionarTodos(Qt::CheckState estado);
    void InverterSelecao();
    void SelecionarTipo(const QString& tipo);

    // The bulk commands over the checked rows, in the displayed order; each asks its value first.
    void AdicionarOffset();
    void Renumerar();
    void DefinirMinimos();
    void DefinirMaximos();

    // The register page of a row in a modal dialog; applied and the list rebuilt on OK.
    void EditarLinha(QTreeWidgetItem* linha);

    // Asks one value (label, kind, default); false when cancelled. A TFormMDBSParam unless a test
    // answers it.
    std::function<bool(const QString& rotulo, int tipo, const QString& padrao, QString& valor)> pedirValor;
    // Called with the editing dialog just built, before it runs: tests answer it.
    std::function<void(QDialog&)> aoAbrirDialogo;

private:
    bool PedirValor(const QString& rotulo, int tipo, const QString& padrao, QString& valor);
    QList<QTreeWidgetItem*> Selecionados() const;
    void Modificado(LeituraEscritaModuloGenerica* bloco);
    void DefinirLimite(const char* chave, int coluna, const QString& rotulo, const QString& padrao);
    void Colorir();

    ListaBlocosModulo* blocos_;
    NotificacaoModulo* aoModificar_;
    QTreeWidget* vt_;
    QToolButton* btnSelecionar_;
    QToolButton* Button1_;
    QPushButton* btnImprimir_;
    QPushButton* btnExportar_;
    int colunaOrdem_ = -1;
    Qt::SortOrder ordem_ = Qt::AscendingOrder;
};

} // namespace mdbs
