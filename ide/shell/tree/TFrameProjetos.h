#pragma once

#include <functional>
#include <vector>

#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include "ModeloProjetos.h"
#include "Removivel.h"

class Diagrama;
class GrupoJanela;
class ModuloProjeto;
class Projeto;
class ProjetoBloco;
class TFormEditDescricao;
class TFormModulo;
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
    // A block project's module references: a new one under the node's "Módulos" folder, or the
    // node's own one edited, through the reference dialog.
    void NovoModulo(const QModelIndex& pasta);
    void EditarModulo(const QModelIndex& no);
    // The block project's help editor, brought to the front when it is open.
    TFormEditDescricao* AbrirAjuda(ProjetoBloco* bloco);
    TFormEditDescricao* GetAjuda(const Projeto* projeto) const;
    // The block variables editor, made by the function its window family installs; brought to
    // the front when it is open. Null without one.
    using CriadorEditorVariaveis = std::function<QWidget*(QWidget* dono, ProjetoBloco* bloco)>;
    static void DefinirEditorVariaveis(CriadorEditorVariaveis criador);
    QWidget* AbrirVariaveis(ProjetoBloco* bloco);

    // The context menus' commands, on the node they were opened on.
    void Renomear(const QModelIndex& no);
    void DownloadTodos();
    void MostrarNoNaPasta(const QModelIndex& no);
    void RemoverProjeto(const QModelIndex& no);
    void ExportarProjeto(const QModelIndex& no);
    void ImportarDiagrama(const QModelIndex& no);
    void ExportarDiagrama(const QModelIndex& no);
    void DuplicarDiagrama(const QModelIndex& no);
    void RemoverDiagrama(const QModelIndex& no);
    void RemoverCodigo(const QModelIndex& no);
    void RemoverModulo(const QModelIndex& no);

    QTreeView* vtProjetos = nullptr;
    ModeloProjetos* Modelo() const { return modelo_; }
    QMenu *pmGrupo, *pmProjeto, *pmDiagramas, *pmDiagrama, *pmCodigos, *pmCodigo, *pmModulos, *pmModulo,
        *pmConfig;

private:
    // The tree has a node for every project, diagram and code of the group.
    bool FormaConfere() const;
    QModelIndex Focado() const;
    QStandardItem* Pasta(Projeto* projeto, int indice) const;
    Diagrama* DiagramaDoNo(const QModelIndex& no) const;
    // The dialog's rows into `modulo`; false, after its message, when a "version" is no integer.
    static bool CopiarParametros(const TFormModulo& dialogo, ModuloProjeto& modulo);
    // A project's editor windows close when it leaves the group.
    void FecharJanelasSemProjeto();
    // An editor window of a project: the frame owns it; the project may go first, and a project made
    // later at the same address is another one.
    template <typename J> struct Editor {
        RefRemovivel<Projeto> projeto;
        QPointer<J> janela;
    };
    template <typename J> static J* Achar(const std::vector<Editor<J>>& editores, const Projeto* projeto);
    template <typename J> void FecharSemProjeto(std::vector<Editor<J>>& editores);
    std::vector<Editor<TFormEditDescricao>> ajudas_;
    std::vector<Editor<QWidget>> variaveis_;
    QAction* acaoDownload_ = nullptr;
    QAction* acaoInstalar_ = nullptr;
    QAction* acaoRemoverModulo_ = nullptr;
    TMainForm* janela_;
    ModeloProjetos* modelo_;
    // The node its menu was opened on: a command may remove it or build the tree again.
    QPersistentModelIndex alvoMenu_;
};
