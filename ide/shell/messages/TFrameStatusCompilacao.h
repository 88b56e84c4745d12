#pragma once

#include <QWidget>

#include "ListaMensagens.h"

class GrupoJanela;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// The build messages panel: one row per message of the group's list, nested under the heading rows
// of the running build steps. Each row keeps the index of its message, so clearing and nesting
// never bind a row to another message.
class TFrameStatusCompilacao : public QWidget, public SaidaMensagens {
public:
    explicit TFrameStatusCompilacao(QWidget* dono = nullptr);

    // Shows `mensagens` (null: none): the rows shown are replaced by one per message it holds.
    void SetMensagens(ListaMensagens* mensagens);
    void SetGrupo(GrupoJanela* grupo) { grupo_ = grupo; }
    void AddLinha(const ListaMensagens* lista, int indice) override;
    void DescerNivel();
    void SubirNivel();
    void VoltarParaRaiz() override;
    // The group's list nests the rows of a build step through these.
    void EntrarNivel() override { DescerNivel(); }
    void SairNivel() override { SubirNivel(); }
    // Removes every row.
    void Limpar();
    // "Limpar Mensagens": rows and messages go together; refused while a build runs.
    void LimparMensagens();
    // Acts on the focused row.
    void DuploClique();

    QTreeView* vt = nullptr;
    QMenu* popup = nullptr;
    QStandardItemModel* Modelo() const { return modelo_; }
    // The message index a row shows; -1 for none.
    static int IndiceDaLinha(const QStandardItem* item);

private:
    QStandardItemModel* modelo_ = nullptr;
    QStandardItem* noAtual_ = nullptr; // null: top level
    ListaMensagens* mensagens_ = nullptr;
    GrupoJanela* grupo_ = nullptr;
};
