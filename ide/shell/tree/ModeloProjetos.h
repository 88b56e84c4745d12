#pragma once

#include <functional>

#include <QStandardItemModel>

#include "GrupoJanela.h"

class Projeto;

// Kinds of the project tree's nodes, from their level, index and project kind.
enum TipoNo : int {
    tnGrupo = 0,
    tnProjeto = 1,
    tnPastaCodigos = 2,
    tnCodigo = 3,
    tnPastaDiagramas = 4,
    tnDiagrama = 5,
    tnPastaVariaveis = 6,
    tnPastaModulos = 7,
    tnModulo = 8,
    tnConfiguracao = 9,
    tnAjuda = 10,
    tnNenhum = 11,
    tnProjetoNaoAberto = 12,
};

// The project tree's items over the group: the items hold only the shape of the tree; text,
// picture, font and edit rules are computed from the group at the item's position.
class ModeloProjetos : public QStandardItemModel {
public:
    static constexpr int kPapelFigura = Qt::UserRole + 1; // picture index, -1 none

    explicit ModeloProjetos(QObject* dono = nullptr) : QStandardItemModel(dono) {}
    void SetGrupo(GrupoJanela* grupo) { grupo_ = grupo; }
    // The group's rename from its node: the main window's, which also shows the new name in its
    // caption. Null: the group's own.
    std::function<bool(const QString&)> renomearGrupo;
    GrupoJanela* GetGrupo() const { return grupo_; }

    TipoNo GetTipoNo(const QModelIndex& no) const;
    Projeto* GetProjetoDoNo(const QModelIndex& no) const;
    QModelIndex NoGrupo() const { return index(0, 0); }
    QModelIndex NoProjeto(const Projeto* projeto) const;
    // The project's position in the group; -1 when it is not there.
    int IndiceProjeto(const Projeto* projeto) const;
    // The group's nodes: its projects, then the project files it names that could not be opened.
    int GetNumNosProjeto() const;

    QVariant data(const QModelIndex& no, int papel) const override;
    bool setData(const QModelIndex& no, const QVariant& valor, int papel) override;
    Qt::ItemFlags flags(const QModelIndex& no) const override;

    // Reordering projects: only a project node, dropped between two project nodes, other than
    // its own place.
    QMimeData* mimeData(const QModelIndexList& nos) const override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData* dados, Qt::DropAction acao, int linha, int coluna,
                         const QModelIndex& pai) const override;
    bool dropMimeData(const QMimeData* dados, Qt::DropAction acao, int linha, int coluna,
                      const QModelIndex& pai) override;
    // The same rules by positions: project `de` dropped at gap `lacuna` (0 above the first).
    bool PodeMover(int de, int lacuna) const;
    void Mover(int de, int lacuna);

private:
    static int Nivel(const QModelIndex& no);
    QString Texto(const QModelIndex& no, bool edicao) const;
    int Figura(const QModelIndex& no) const;
    // What a node that is no project of the group stands for; empty when it is none.
    GrupoJanela::ProjetoNaoAberto NaoAberto(const QModelIndex& no) const;
    GrupoJanela* grupo_ = nullptr;
};
