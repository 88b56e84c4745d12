#pragma once

// A module's main editor: every block of the project that uses the module, one row per block, in
// columns a package describes, sorted by a header click, edited by double click in the block's
// page, printed and exported. Alternate rows are coloured by their displayed place and a cell
// reading "Erro" is red.

#include <functional>

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "ColunaLista.h"
#include "ContratoModulo.h"
#include "ExportaPlanilha.h"
#include "ListaImpressao.h"
#include "TFrameModuloGenerico.h"

class QDialog;
class QHBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {

class EditorLista : public TFrameModuloGenerico {
public:
    struct Descricao {
        QString nomeObjeto;
        QSize tamanho;
        QList<ColunaLista> colunas;
        // The texts of one row in column order; `primeiro` is the list's first block (null when
        // the list is empty).
        std::function<QStringList(LeituraEscritaModuloGenerica& bloco,
                                  LeituraEscritaModuloGenerica* primeiro)>
            textosLinha;
        // Sorted by this column from the start and kept sorted; -1: unsorted until a sortable
        // header is clicked, and a changed text keeps its row in place until the next sort.
        int colunaInicial = 0;
        // A check box in the first column of every row.
        bool caixas = false;

        QString tituloImpressao;
        QList<ListaImpressao::Coluna> colunasImpressao;
        // For each printed column, the list column it shows.
        QList<int> camposImpressao;
        // Shown instead of printing an empty list.
        QString semLinhas;
        QString tituloPlanilha;
        int larguraPlanilha = 100;

        // The block's page in the editing dialog (see PaginaEmDialogo).
        std::function<TFrameModuloGenerico*(QDialog*, LeituraEscritaModuloGenerica*)> criarPagina;
        bool aplicarAoConfirmar = false;
        QSize tamanhoDialogo;
        int alturaPagina = 0;
    };

    void AtualizarLista();
    // The rows' texts in the list's current order, columns as shown.
    QList<QStringList> LinhasOrdenadas() const;
    // What "Imprimir" prints and "Exportar..." writes: the rows in the list's current order.
    ListaImpressao Impressao() const;
    ExportaPlanilha Planilha() const;
    // The row's block edited; when applied the list is read again and the block's diagram marked
    // modified.
    void EditarLinha(QTreeWidgetItem* linha);
    // Sorts by a column; false for one that does not sort.
    bool Ordenar(int coluna, Qt::SortOrder ordem);
    bool Menor(int coluna, const QString& a, const QString& b) const;

    // Called with the editing dialog just built, before it runs: tests answer it.
    std::function<void(QDialog&)> aoAbrirDialogo;

protected:
    EditorLista(QWidget* dono, ListaBlocosModulo* blocos, NotificacaoModulo* aoModificar,
                Descricao descricao);

    // Edits the block in its page; true when the page was applied.
    virtual bool EditarBloco(LeituraEscritaModuloGenerica* bloco);
    void Modificado(LeituraEscritaModuloGenerica* bloco);
    // Before the print and export buttons, in the order added.
    void AdicionarBotao(QWidget* botao);
    QTreeWidget* Arvore() const { return vt_; }
    static LeituraEscritaModuloGenerica* Bloco(QTreeWidgetItem* linha);

private:
    class Linha;

    void Colorir();

    Descricao d_;
    ListaBlocosModulo* blocos_;
    NotificacaoModulo* aoModificar_;
    QTreeWidget* vt_;
    QHBoxLayout* botoes_;
    int botoesExtras_ = 0;
    int colunaOrdem_ = -1;
    Qt::SortOrder ordem_ = Qt::AscendingOrder;
};

} // namespace kit
