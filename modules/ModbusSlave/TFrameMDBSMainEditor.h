#pragma once

// The module's main editor: the project's register map, one checkable row per block, sorted by a
// header click on the sortable columns, rows checked by hand or by type and changed in bulk
// (offset, renumbering, limits), edited by double click, printed and exported.

#include <functional>

#include <QString>
#include <QStringList>

#include "EditorLista.h"

class QTreeWidgetItem;

namespace mdbs {

class TFrameMDBSMainEditor : public kit::EditorLista {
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

    // The texts of one row, in column order; "Erro" for a value the block lacks.
    static QStringList TextosLinha(LeituraEscritaModuloGenerica& bloco);
    static QString GetTextoTipo(const QString& tipo);
    static int GetNumRegistros(const QString& tipo);

    // The check boxes: all, none, inverted, or exactly the rows of a type text ("UINT16", ...).
    void SelecionarTodos(Qt::CheckState estado);
    void InverterSelecao();
    void SelecionarTipo(const QString& tipo);

    // The bulk commands over the checked rows, in the displayed order; each asks its value first.
    void AdicionarOffset();
    void Renumerar();
    void DefinirMinimos();
    void DefinirMaximos();

    // Asks one value (label, kind, default); false when cancelled. A TFormMDBSParam unless a test
    // answers it.
    std::function<bool(const QString& rotulo, int tipo, const QString& padrao, QString& valor)> pedirValor;

private:
    bool PedirValor(const QString& rotulo, int tipo, const QString& padrao, QString& valor);
    QList<QTreeWidgetItem*> Selecionados() const;
    void DefinirLimite(const char* chave, int coluna, const QString& rotulo, const QString& padrao);
};

} // namespace mdbs
