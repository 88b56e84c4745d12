/*
 * Presents a project group as a tree for a view, with drag and drop to reorder its projects.
 * GetTipoNo turns a node's level and row into a kind, and data, flags and setData all branch on
 * that kind and fetch their content from the group. The items must therefore stay in the same
 * order as the group's lists, or a node would show and edit the wrong object. Renames and moves go
 * to the group first, and the tree then follows what the group holds.
 */
#include "ModeloProjetos.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMimeData>

#include "Codigo.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "ListaGlobalBPLs.h"
#include "Projeto.h"
#include "ServicoDialogos.h"
#include "Textos.h"

namespace {
// A format of this model's own, so that text or files dragged in from elsewhere are refused.
const QString kMimeProjeto = QStringLiteral("application/x-dravik-projeto");
}

// Counts the ancestors: the group is 0, a project 1, a folder 2 and a document 3. An invalid index
// also gives 0, so callers test isValid() first.
int ModeloProjetos::Nivel(const QModelIndex& no) {
    int n = 0;
    for (QModelIndex p = no.parent(); p.isValid(); p = p.parent())
        ++n;
    return n;
}

TipoNo ModeloProjetos::GetTipoNo(const QModelIndex& no) const {
    if (!no.isValid() || !grupo_)
        return tnNenhum;
    const int nivel = Nivel(no);
    if (nivel == 0)
        return tnGrupo;
    // Opened projects come first and unopened files after them: with two projects and one unopened
    // file, rows 0 and 1 are projects and row 2 is the file.
    if (nivel == 1)
        return no.row() < grupo_->GetNumProjetos() ? tnProjeto : tnProjetoNaoAberto;
    const Projeto* p = GetProjetoDoNo(no);
    // Null below a project that could not be opened, so nothing under such a node gets a kind.
    if (!p)
        return tnNenhum;
    const bool exe = p->GetTipo() == Projeto::kProjetoExe;
    // The folder's row: its own at level 2, its parent's at level 3. The meaning of a row depends
    // on the project kind from 2 on: row 3 is the configuration in an equipment project but the
    // modules folder in a block.
    const int pasta = nivel == 2 ? no.row() : no.parent().row();
    if (nivel == 2) {
        switch (pasta) {
        case 0:
            return tnPastaDiagramas;
        case 1:
            return tnPastaCodigos;
        case 2:
            return exe ? tnPastaModulos : tnPastaVariaveis;
        case 3:
            return exe ? tnConfiguracao : tnPastaModulos;
        case 4:
            return exe ? tnNenhum : tnAjuda;
        default:
            return tnNenhum;
        }
    }
    if (nivel == 3) {
        if (pasta == 0)
            return tnDiagrama;
        if (pasta == 1)
            return tnCodigo;
        if ((exe && pasta == 2) || (!exe && pasta == 3))
            return tnModulo;
    }
    return tnNenhum;
}

Projeto* ModeloProjetos::GetProjetoDoNo(const QModelIndex& no) const {
    if (!no.isValid() || !grupo_)
        return nullptr;
    QModelIndex p = no;
    const int nivel = Nivel(no);
    if (nivel == 0)
        return nullptr;
    // Climbs to the level 1 ancestor, whose row is the project's index in the group. A document at
    // level 3 takes two steps, a project none.
    for (int i = nivel; i > 1; --i)
        p = p.parent();
    return p.row() < grupo_->GetNumProjetos() ? grupo_->GetProjeto(p.row()) : nullptr;
}

int ModeloProjetos::IndiceProjeto(const Projeto* projeto) const {
    // The null test sits in the loop condition, so without a group the search ends at once with
    // -1.
    for (int i = 0; grupo_ && i < grupo_->GetNumProjetos(); ++i)
        if (grupo_->GetProjeto(i) == projeto)
            return i;
    return -1;
}

int ModeloProjetos::GetNumNosProjeto() const {
    return grupo_ ? grupo_->GetNumProjetos() + static_cast<int>(grupo_->GetProjetosNaoAbertos().size()) : 0;
}

GrupoJanela::ProjetoNaoAberto ModeloProjetos::NaoAberto(const QModelIndex& no) const {
    // This kind is given only when there is a group and the row lies past its projects, so the
    // pointer needs no test below and the index cannot be negative.
    if (GetTipoNo(no) != tnProjetoNaoAberto)
        return {};
    const QList<GrupoJanela::ProjetoNaoAberto> lista = grupo_->GetProjetosNaoAbertos();
    // With three projects, row 4 is entry 1 of the unopened list. A row beyond that list gives an
    // empty entry.
    const int i = no.row() - grupo_->GetNumProjetos();
    return i < lista.size() ? lista[i] : GrupoJanela::ProjetoNaoAberto{};
}

QModelIndex ModeloProjetos::NoProjeto(const Projeto* projeto) const {
    const int i = IndiceProjeto(projeto);
    // The result is also invalid when the tree has no row for that project yet, so callers must
    // test it.
    return i < 0 ? QModelIndex() : index(i, 0, NoGrupo());
}

QString ModeloProjetos::Texto(const QModelIndex& no, bool edicao) const {
    Projeto* p = GetProjetoDoNo(no);
    switch (GetTipoNo(no)) {
    case tnGrupo:
        return grupo_->GetNome();
    case tnProjeto: {
        // The editor gets the bare name. With the equipment name in brackets included, accepting
        // an edit unchanged would write the brackets into the project's name.
        if (edicao || p->GetTipo() != Projeto::kProjetoExe)
            return p->GetNome();
        return p->GetNome() + QStringLiteral(" (") + grupo_->GetNomeEquipamento(p) + u')';
    }
    case tnProjetoNaoAberto:
        return QFileInfo(NaoAberto(no).arquivo).completeBaseName();
    case tnPastaCodigos:
        return QString::fromUtf8("Códigos");
    case tnCodigo:
        // A row past the end of the code list gives empty text, not an access outside the list;
        // diagrams are treated the same way.
        return no.row() < p->GetNumCodigos() ? p->GetCodigo(no.row())->GetNome() : QString();
    case tnPastaDiagramas:
        return QStringLiteral("Diagramas");
    case tnDiagrama:
        return no.row() < p->GetNumDiagramas() ? p->GetDiagrama(no.row())->GetNome() : QString();
    case tnPastaVariaveis:
        return QString::fromUtf8("Variáveis");
    case tnPastaModulos:
        return QString::fromUtf8("Módulos");
    case tnModulo: {
        // The item keeps what it stands for: a block's reference name or an equipment module's id.
        const QString id =
            itemFromIndex(no) ? itemFromIndex(no)->data(Qt::UserRole + 2).toString() : QString();
        // Equipment modules go on to look the id up in the library list, and one not found there
        // is shown by its id, so the node never goes blank for that reason.
        if (p->GetTipo() != Projeto::kProjetoExe)
            return id;
        const ModuloInfo* m = ListaGlobalBPLs::GetInstancia()->GetModulo(id);
        return m ? m->descricao : id;
    }
    case tnConfiguracao:
        return QString::fromUtf8("Configuração");
    case tnAjuda:
        return QStringLiteral("Ajuda");
    default:
        return QString();
    }
}

int ModeloProjetos::Figura(const QModelIndex& no) const {
    Projeto* p = GetProjetoDoNo(no);
    switch (GetTipoNo(no)) {
    case tnGrupo:
        // Group and projects have a second picture for unsaved changes: 0 becomes 6, an equipment
        // project's 5 becomes 8 and a block's 4 becomes 7.
        return grupo_->GetModificado() ? 6 : 0;
    case tnProjeto:
        if (p->GetTipo() == Projeto::kProjetoExe)
            return p->GetModificado() ? 8 : 5;
        return p->GetModificado() ? 7 : 4;
    case tnProjetoNaoAberto:
        // There is no project object to ask here, so the file extension decides between the two
        // unmodified project pictures.
        return NaoAberto(no).arquivo.endsWith(QStringLiteral(".dvequip"), Qt::CaseInsensitive) ? 5 : 4;
    case tnPastaCodigos:
        return 13;
    case tnCodigo:
        return 2;
    case tnPastaDiagramas:
        return 12;
    case tnDiagrama:
        return 1;
    case tnPastaVariaveis:
        return 3;
    case tnPastaModulos:
        return 9;
    case tnConfiguracao:
        return 11;
    case tnAjuda:
        return 10;
    default:
        return -1;
    }
}

QVariant ModeloProjetos::data(const QModelIndex& no, int papel) const {
    // Without a group there is nothing to compute from, so the stored item data answers.
    if (!grupo_ || !no.isValid())
        return QStandardItemModel::data(no, papel);
    switch (papel) {
    case Qt::DisplayRole:
        return Texto(no, false);
    case Qt::EditRole:
        return Texto(no, true);
    case kPapelFigura:
        return Figura(no);
    case Qt::ForegroundRole:
    case Qt::ToolTipRole: {
        // A document or project that could not be loaded stays in the tree, marked, with the reason.
        if (GetTipoNo(no) == tnProjetoNaoAberto) {
            const GrupoJanela::ProjetoNaoAberto n = NaoAberto(no);
            if (papel == Qt::ToolTipRole)
                return n.motivo.isEmpty() ? QDir::toNativeSeparators(n.arquivo) : n.motivo;
            return QColor(Qt::red);
        }
        const Projeto* p = GetProjetoDoNo(no);
        const ComponenteProjeto* c = nullptr;
        if (p && GetTipoNo(no) == tnDiagrama && no.row() < p->GetNumDiagramas())
            c = p->GetDiagrama(no.row());
        else if (p && GetTipoNo(no) == tnCodigo && no.row() < p->GetNumCodigos())
            c = p->GetCodigo(no.row());
        // Nodes without a load error keep the default colour and tool tip.
        if (!c || c->GetErroCarga().isEmpty())
            return QStandardItemModel::data(no, papel);
        if (papel == Qt::ToolTipRole)
            return c->GetErroCarga();
        return QColor(Qt::red);
    }
    case Qt::FontRole: {
        QFont f;
        const Projeto* p = GetProjetoDoNo(no);
        // The kind is tested as well because every node below a project resolves to that same
        // project, and its whole branch would turn bold.
        f.setBold(GetTipoNo(no) == tnProjeto && p && p == grupo_->GetProjetoAtivo());
        return f;
    }
    default:
        return QStandardItemModel::data(no, papel);
    }
}

Qt::ItemFlags ModeloProjetos::flags(const QModelIndex& no) const {
    // Standard items allow editing, dragging and dropping by default, so all three are cleared and
    // given back by kind.
    Qt::ItemFlags f =
        QStandardItemModel::flags(no) & ~(Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled);
    const TipoNo t = GetTipoNo(no);
    const Projeto* p = GetProjetoDoNo(no);
    const bool exe = p && p->GetTipo() == Projeto::kProjetoExe;
    if (t == tnGrupo || t == tnProjeto || ((t == tnDiagrama || t == tnCodigo) && exe))
        f |= Qt::ItemIsEditable;
    if (t == tnProjeto)
        f |= Qt::ItemIsDragEnabled;
    // A drop between two project rows arrives with the group as its parent, so the group must
    // accept drops while the projects need not.
    if (t == tnGrupo || !no.isValid())
        f |= Qt::ItemIsDropEnabled;
    return f;
}

bool ModeloProjetos::setData(const QModelIndex& no, const QVariant& valor, int papel) {
    // Other roles are stored in the item itself, among them the module id that Texto reads back.
    if (papel != Qt::EditRole || !grupo_)
        return QStandardItemModel::setData(no, valor, papel);
    const QString nome = valor.toString().trimmed();
    // A name of spaces only is refused before the group is asked, and the old one stays.
    if (nome.isEmpty())
        return false;
    Projeto* p = GetProjetoDoNo(no);
    // Each rename is one call of the group's, which asks its gate and shows the one box.
    switch (GetTipoNo(no)) {
    case tnGrupo:
        if (renomearGrupo)
            renomearGrupo(nome);
        else
            grupo_->Renomear(nome);
        break;
    case tnProjeto:
        grupo_->RenomearProjeto(p, nome);
        break;
    case tnDiagrama:
        grupo_->RenomearDiagrama(p, p->GetDiagrama(no.row()), nome);
        break;
    default: // a code keeps its name
        break;
    }
    // Sent whether or not the group accepted the name: the view reads the text again and shows
    // what the group now holds.
    emit dataChanged(no, no);
    return true;
}

QStringList ModeloProjetos::mimeTypes() const {
    return {kMimeProjeto};
}

QMimeData* ModeloProjetos::mimeData(const QModelIndexList& nos) const {
    // With no data returned the view starts no drag.
    if (nos.size() != 1 || GetTipoNo(nos.first()) != tnProjeto)
        return nullptr;
    auto* m = new QMimeData;
    // The payload is the project's row as decimal text, which equals its index in the group.
    m->setData(kMimeProjeto, QByteArray::number(nos.first().row()));
    return m;
}

bool ModeloProjetos::PodeMover(int de, int lacuna) const {
    if (!grupo_)
        return false;
    const int n = grupo_->GetNumProjetos();
    // For n projects there are n + 1 gaps, 0 to n. The gaps just above and just below the dragged
    // project would leave it in place and are refused: with n = 3 and de = 1 only gaps 0 and 3
    // remain.
    return de >= 0 && de < n && lacuna >= 0 && lacuna <= n && lacuna != de && lacuna != de + 1;
}

void ModeloProjetos::Mover(int de, int lacuna) {
    if (!PodeMover(de, lacuna))
        return;
    // Taking the row out moves later rows up by one. Project 0 dropped at gap 3 lands at 2, while
    // project 2 dropped at gap 0 lands at 0.
    const int para = lacuna > de ? lacuna - 1 : lacuna;
    // The group moves first; if it refuses, the tree is left alone and both keep the same order.
    if (!grupo_->MoverProjeto(de, para))
        return;
    QStandardItem* g = itemFromIndex(NoGrupo());
    // takeRow hands over the items with their children without deleting them, and insertRow gives
    // them back to the model, so the branch moves whole.
    const QList<QStandardItem*> linha = g->takeRow(de);
    g->insertRow(para, linha);
    grupo_->SetModificado(true);
}

bool ModeloProjetos::canDropMimeData(const QMimeData* dados, Qt::DropAction, int linha, int,
                                     const QModelIndex& pai) const {
    // The row is negative when the drop is onto a node and not between two.
    if (!dados || !dados->hasFormat(kMimeProjeto) || linha < 0 || GetTipoNo(pai) != tnGrupo)
        return false;
    return PodeMover(dados->data(kMimeProjeto).toInt(), linha);
}

bool ModeloProjetos::dropMimeData(const QMimeData* dados, Qt::DropAction acao, int linha, int coluna,
                                  const QModelIndex& pai) {
    if (canDropMimeData(dados, acao, linha, coluna, pai))
        Mover(dados->data(kMimeProjeto).toInt(), linha);
    // The move is done here; answering false keeps the view from removing the dragged row again.
    return false;
}
