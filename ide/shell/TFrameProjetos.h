#pragma once

#include <QWidget>

#include "ModeloProjetos.h"

class GrupoJanela;
class Projeto;
class QMenu;
class QTreeView;
class TMainForm;

// The project tree panel: the group, its projects, their folders, documents, modules and settings,
// with a context menu per kind of node, rename in place and reordering of projects by dragging.
class TFrameProjetos : public QWidget {
public:
    TFrameProjetos(TMainForm* janela, QWidget* dono = nullptr);

    void SetGrupo(GrupoJanela* grupo);
    void AddProjeto(Projeto* projeto);
    void AddNoDiagrama(Projeto* projeto);
    void AddNoCodigo(Projeto* projeto);
    void AddNoModulo(Projeto* projeto);
    void AtualizarModulos(Projeto* projeto);
    void Atualizar();
    void Limpar();

    // The context menu of a node; null where none is shown.
    QMenu* MenuDoNo(const QModelIndex& no);
    void DuploClique(const QModelIndex& no);
    // "Mostrar no Explorer": the desktop opens the file's folder.
    static void MostrarNaPasta(const QString& arquivo);

    QTreeView* vtProjetos = nullptr;
    ModeloProjetos* Modelo() const { return modelo_; }
    QMenu *pmGrupo, *pmProjeto, *pmDiagramas, *pmDiagrama, *pmCodigos, *pmCodigo, *pmModulos, *pmModulo,
        *pmConfig;

private:
    // The tree has a node for every project, diagram and code of the group.
    bool FormaConfere() const;
    QModelIndex Focado() const;
    QStandardItem* Pasta(Projeto* projeto, int indice) const;
    void ExportarDiagrama();
    void ExportarProjeto();
    void ImportarDiagrama();
    QAction* acaoDownload_ = nullptr;
    QAction* acaoInstalar_ = nullptr;
    QAction* acaoRemoverModulo_ = nullptr;
    TMainForm* janela_;
    ModeloProjetos* modelo_;
    QModelIndex alvoMenu_;
};
