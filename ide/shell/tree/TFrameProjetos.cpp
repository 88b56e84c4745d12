/*
 * Shows a project group as a tree and carries out what the user does on its nodes: menus, double
 * clicks, and adding, removing, importing and exporting. A node is tied to its object by position,
 * so its row is the index into the group's or project's own list, and the rows must follow each
 * change there. FormaConfere compares the row counts with the group, and Atualizar rebuilds the
 * tree through SetGrupo when they differ. Module nodes also keep a module name, which is compared
 * or refreshed separately. Help and variable editors are tracked with their projects and closed
 * once the project leaves the group.
 */
#include "TFrameProjetos.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <tuple>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

#include "Codigo.h"
#include "Comandos.h"
#include "Diagrama.h"
#include "GrupoJanela.h"
#include "GuardaArquivos.h"
#include "ListaGlobalBPLs.h"
#include "ModuloProjeto.h"
#include "Projeto.h"
#include "ProjetoBloco.h"
#include "ServicoDialogos.h"
#include "TFormEditDescricao.h"
#include "TFormModulo.h"
#include "TMainForm.h"
#include "Textos.h"

namespace {

// Role under which a module node keeps its module's name. DuploClique reads it to open the
// module's editor, and Atualizar compares it with the names the equipment gives now.
constexpr int kPapelId = Qt::UserRole + 2;

// The node pictures by the index the model gives.
class DelegadoFiguras : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        QStyledItemDelegate::initStyleOption(o, i);
        // An absent figure converts to 0, which is a valid picture index, so validity is tested as
        // well as the sign; otherwise such a node would be drawn with picture 0.
        const int f = i.data(ModeloProjetos::kPapelFigura).toInt();
        if (f >= 0 && i.data(ModeloProjetos::kPapelFigura).isValid()) {
            o->icon = TMainForm::Figura(f);
            o->features |= QStyleOptionViewItem::HasDecoration;
        }
    }
};

QString Folder(const QString& titulo) {
    return Dialogos().EscolherPasta(nullptr, titulo);
}

} // namespace

TFrameProjetos::TFrameProjetos(TMainForm* janela, QWidget* dono) : QWidget(dono), janela_(janela) {
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    vtProjetos = new QTreeView(this);
    modelo_ = new ModeloProjetos(this);
    modelo_->renomearGrupo = [this](const QString& nome) { return janela_->RenomearGrupo(nome); };
    vtProjetos->setModel(modelo_);
    vtProjetos->setHeaderHidden(true);
    vtProjetos->setItemDelegate(new DelegadoFiguras(vtProjetos));
    // A double click is deliberately not an edit trigger here: it is handled by DuploClique, which
    // opens or activates what the node stands for.
    vtProjetos->setEditTriggers(QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    vtProjetos->setDragDropMode(QAbstractItemView::InternalMove);
    vtProjetos->setDragEnabled(true);
    vtProjetos->setAcceptDrops(true);
    vtProjetos->setDropIndicatorShown(true);
    vtProjetos->setContextMenuPolicy(Qt::CustomContextMenu);
    l->addWidget(vtProjetos);

    // Each menu is built from the window's command table and acts on the node it was opened on.
    auto menu = [this](std::initializer_list<const char*> ids) {
        auto* m = new QMenu(this);
        for (const char* id : ids)
            m->addAction(janela_->Comandos().Porta(id, m, [this] {
                // The target is read when the lambda is called, not when the menu is built. That
                // lets one menu serve each node of its kind, as long as MenuDoNo has stored the
                // node in alvoMenu_ first.
                return AlvoComando{modelo_->GetProjetoDoNo(alvoMenu_), alvoMenu_};
            }));
        return m;
    };
    pmGrupo = menu({"arvore.novoProjeto", "arvore.importarProjeto", "arvore.renomear", "arvore.downloadTodos",
                    "arvore.compilarTodos", "arvore.limparTodos", "arvore.mostrarNaPasta"});
    // Actions are picked by their position in the list above, so adding or moving an id there
    // means adjusting these indexes. The same holds for the stored download, install and remove
    // actions below.
    pmGrupo->actions().at(4)->setToolTip(QStringLiteral("Compila todos os projetos em sequência."));
    pmGrupo->actions().at(5)->setToolTip(QStringLiteral("Limpa todos os projetos em sequência."));
    pmProjeto = menu({"arvore.removerProjeto", "arvore.exportarProjeto", "arvore.renomear", "arvore.download",
                      "arvore.compilar", "arvore.instalar", "arvore.limpar", "arvore.mostrarNaPasta",
                      "arvore.opcoes"});
    pmProjeto->actions().at(0)->setToolTip(QStringLiteral("Remove o projeto do grupo."));
    acaoDownload_ = pmProjeto->actions().at(3);
    acaoInstalar_ = pmProjeto->actions().at(5);
    pmDiagramas = menu({"arvore.novoDiagrama", "arvore.importarDiagrama"});
    pmDiagrama = menu({"arvore.renomear", "arvore.duplicar", "arvore.exportarDiagrama",
                       "arvore.removerDiagrama", "arvore.mostrarNaPasta"});
    pmCodigos = menu({"arvore.novoCodigo", "arvore.importarCodigo"});
    pmCodigo = menu({"arvore.removerCodigo", "arvore.mostrarCodigoNaPasta"});
    pmModulos = menu({"arvore.novoModulo"});
    pmModulo = menu({"arvore.removerModulo", "arvore.editar"});
    acaoRemoverModulo_ = pmModulo->actions().at(0);
    pmConfig = menu({"arvore.editar"});

    connect(vtProjetos, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex no = vtProjetos->indexAt(p);
        // A click below the last node has no target: the selection is cleared and no menu opens.
        if (!no.isValid()) {
            vtProjetos->clearSelection();
            return;
        }
        vtProjetos->setCurrentIndex(no);
        if (QMenu* m = MenuDoNo(no))
            m->popup(vtProjetos->viewport()->mapToGlobal(p));
    });
    connect(vtProjetos, &QTreeView::doubleClicked, this, [this](const QModelIndex& no) { DuploClique(no); });
}

QModelIndex TFrameProjetos::Focado() const {
    return vtProjetos->currentIndex();
}

QMenu* TFrameProjetos::MenuDoNo(const QModelIndex& no) {
    // Stored before the commands are refreshed, because the menu entries find their target through
    // alvoMenu_.
    alvoMenu_ = no;
    // Its entries follow the table for this node.
    janela_->Comandos().Atualizar();
    const Projeto* p = modelo_->GetProjetoDoNo(no);
    const bool exe = p && p->GetTipo() == Projeto::kProjetoExe;
    switch (modelo_->GetTipoNo(no)) {
    case tnGrupo:
        return pmGrupo;
    case tnProjeto:
        // One menu serves both kinds of project: an executable project offers download, any other
        // offers install. The visibility is set at each opening, since the previous one may have
        // been for the other kind.
        acaoDownload_->setVisible(exe);
        acaoInstalar_->setVisible(!exe);
        return pmProjeto;
    case tnPastaDiagramas:
        return exe ? pmDiagramas : nullptr;
    case tnDiagrama:
        return exe ? pmDiagrama : nullptr;
    case tnPastaCodigos:
        return exe ? pmCodigos : nullptr;
    case tnCodigo:
        return exe ? pmCodigo : nullptr;
    case tnPastaModulos:
        return exe ? nullptr : pmModulos;
    case tnModulo:
        // An executable project's modules come from its equipment, so they cannot be removed one
        // by one; a block's references can.
        acaoRemoverModulo_->setVisible(!exe);
        return pmModulo;
    case tnConfiguracao:
        return pmConfig;
    default:
        return nullptr;
    }
}

void TFrameProjetos::DuploClique(const QModelIndex& no) {
    GrupoJanela* g = modelo_->GetGrupo();
    Projeto* p = modelo_->GetProjetoDoNo(no);
    if (!g || !p)
        return;
    switch (modelo_->GetTipoNo(no)) {
    case tnProjeto:
        // A refused activation returns false and leaves the item bar, the buttons and the group's
        // modified mark as they were.
        if (g->SetProjetoAtivo(p)) {
            janela_->MostrarBarraItens(p);
            janela_->AtualizarBotoesProjeto();
            g->SetModificado(true);
            Atualizar();
        }
        break;
    case tnDiagrama:
        // The row is used as the document's index, so it is checked against the count in case the
        // tree still has a node the project no longer has.
        if (no.row() < p->GetNumDiagramas())
            janela_->AbrirComponente(p->GetDiagrama(no.row()));
        break;
    case tnCodigo:
        if (no.row() < p->GetNumCodigos())
            janela_->AbrirComponente(p->GetCodigo(no.row()));
        break;
    case tnModulo:
        // The same node type has two meanings: in an executable project it names a module whose
        // editor opens, in a block project it is a reference edited in a dialog.
        if (p->GetTipo() == Projeto::kProjetoExe)
            g->AbrirEditorModulo(p, modelo_->itemFromIndex(no)->data(kPapelId).toString());
        else
            EditarModulo(no);
        break;
    case tnAjuda:
        if (auto* b = dynamic_cast<ProjetoBloco*>(p))
            AbrirAjuda(b);
        break;
    case tnPastaVariaveis:
        if (auto* b = dynamic_cast<ProjetoBloco*>(p))
            AbrirVariaveis(b);
        break;
    case tnConfiguracao:
        if (g->EditarConfiguracao(p))
            p->SetModificado(true);
        break;
    default:
        break;
    }
}

void TFrameProjetos::SetGrupo(GrupoJanela* grupo) {
    // The order matters: the old nodes go while the old group is still set, and the editor windows
    // are closed after the new group is in place, because FecharSemProjeto judges each project by
    // the model's current group. A null group ends here with an empty tree.
    Limpar();
    modelo_->SetGrupo(grupo);
    FecharJanelasSemProjeto();
    if (!grupo)
        return;
    modelo_->appendRow(new QStandardItem);
    for (int i = 0; i < grupo->GetNumProjetos(); ++i)
        AddProjeto(grupo->GetProjeto(i));
    // After the projects, so a project's node still stands at its index in the group.
    QStandardItem* grupoNo = modelo_->itemFromIndex(modelo_->NoGrupo());
    // With two open projects and one not opened, rows 0 and 1 stand for the open ones and row 2
    // for the other. Placing these first would shift the open projects away from their indexes.
    for (int i = 0; i < grupo->GetProjetosNaoAbertos().size(); ++i)
        grupoNo->appendRow(new QStandardItem);
    vtProjetos->expand(modelo_->NoGrupo());
}

void TFrameProjetos::AddProjeto(Projeto* projeto) {
    GrupoJanela* g = modelo_->GetGrupo();
    // A project that is not in the group gives a negative index and gets no node. The project must
    // therefore be in the group before this is called.
    const int linha = modelo_->IndiceProjeto(projeto);
    // A refresh may have built its node already.
    if (!g || linha < 0 || FormaConfere())
        return;
    QStandardItem* grupoNo = modelo_->itemFromIndex(modelo_->NoGrupo());
    // The project's node stands at its index in the group.
    auto* no = new QStandardItem;
    const bool exe = projeto->GetTipo() == Projeto::kProjetoExe;
    // The children's order is fixed and other methods rely on it: 0 holds diagrams, 1 holds code,
    // 2 holds an executable project's equipment modules, and 3 holds a block's module references.
    for (int i = 0; i < (exe ? 4 : 5); ++i)
        no->appendRow(new QStandardItem);
    if (linha < grupoNo->rowCount())
        grupoNo->insertRow(linha, no);
    else
        grupoNo->appendRow(no);
    // One blank node for each document, so that the row counts agree with the project when
    // FormaConfere compares them.
    for (int i = 0; i < projeto->GetNumDiagramas(); ++i)
        no->child(0)->appendRow(new QStandardItem);
    for (int i = 0; i < projeto->GetNumCodigos(); ++i)
        no->child(1)->appendRow(new QStandardItem);
    // The project's node has to be in the tree by now, since AtualizarModulos looks for the module
    // folder through the model.
    if (exe)
        AtualizarModulos(projeto);
    else if (auto* b = dynamic_cast<ProjetoBloco*>(projeto))
        for (const ModuloProjeto* m : b->modulos.Itens()) {
            auto* item = new QStandardItem;
            item->setData(m->GetNome(), kPapelId);
            no->child(3)->appendRow(item);
        }
    vtProjetos->expand(modelo_->NoGrupo());
    if (projeto == g->GetProjetoAtivo())
        vtProjetos->expandRecursively(no->index());
}

QStandardItem* TFrameProjetos::Pasta(Projeto* projeto, int indice) const {
    // Returns null when the project has no node yet or has fewer folders than asked for, so
    // callers test the result before adding to it.
    const QModelIndex no = modelo_->NoProjeto(projeto);
    QStandardItem* item = no.isValid() ? modelo_->itemFromIndex(no) : nullptr;
    return item && indice < item->rowCount() ? item->child(indice) : nullptr;
}

void TFrameProjetos::AddNoDiagrama(Projeto* projeto) {
    if (QStandardItem* pasta = Pasta(projeto, 0))
        pasta->appendRow(new QStandardItem);
}

void TFrameProjetos::AddNoCodigo(Projeto* projeto) {
    if (QStandardItem* pasta = Pasta(projeto, 1))
        pasta->appendRow(new QStandardItem);
}

void TFrameProjetos::AddNoModulo(Projeto* projeto) {
    if (projeto->GetTipo() != Projeto::kProjetoBloco)
        return;
    if (QStandardItem* pasta = Pasta(projeto, 3)) {
        auto* item = new QStandardItem;
        // The node stands for the reference at its index; it keeps that reference's name.
        const auto* b = dynamic_cast<const ProjetoBloco*>(projeto);
        // The row count before the append is the new node's index: with two nodes present the new
        // one stands for reference 2. The reference must already be in the block, or the node is
        // left without a name.
        if (b && static_cast<std::size_t>(pasta->rowCount()) < b->modulos.Count())
            item->setData(b->modulos[static_cast<std::size_t>(pasta->rowCount())]->GetNome(), kPapelId);
        pasta->appendRow(item);
    }
}

void TFrameProjetos::AtualizarModulos(Projeto* projeto) {
    QStandardItem* pasta = Pasta(projeto, 2);
    GrupoJanela* g = modelo_->GetGrupo();
    if (!pasta || !g || projeto->GetTipo() != Projeto::kProjetoExe)
        return;
    // Removing and adding the rows would lose the open state of what is below, so it is noted
    // first and the folder is opened again at the end.
    const bool expandido = vtProjetos->isExpanded(pasta->index());
    pasta->removeRows(0, pasta->rowCount());
    const QStringList nomes = g->GetModulosEquipamento(projeto);
    for (int i = 0; i < nomes.size(); ++i) {
        auto* no = new QStandardItem;
        no->setData(nomes[i], kPapelId);
        pasta->appendRow(no);
        const ModuloInfo* m = ListaGlobalBPLs::GetInstancia()->GetModulo(nomes[i]);
        // A module that is not found is reported but still gets a node, hidden like one without a
        // main editor, so the rows stay in step with the list of names.
        if (!m)
            MostrarDialogo(TipoDialogo::Erro,
                           Formatar(QString::fromUtf8("Módulo '%s' não encontrado."), {nomes[i]}));
        // Hidden nodes keep their index: node i still stands for module i.
        vtProjetos->setRowHidden(i, pasta->index(), !m || !m->TemEditorPrincipal);
    }
    if (expandido)
        vtProjetos->expandRecursively(pasta->index());
}

// Compares counts, not identities: the number of project nodes, then the diagrams and code of each
// open project. Two diagrams against one node gives false, while swapping one document for another
// goes unnoticed. Module nodes are left out, so callers that change modules update those nodes
// themselves.
bool TFrameProjetos::FormaConfere() const {
    const GrupoJanela* g = modelo_->GetGrupo();
    if (!g)
        return modelo_->rowCount() == 0;
    const QModelIndex grupoNo = modelo_->NoGrupo();
    if (!grupoNo.isValid() || modelo_->rowCount(grupoNo) != modelo_->GetNumNosProjeto())
        return false;
    for (int i = 0; i < g->GetNumProjetos(); ++i) {
        const QModelIndex no = modelo_->index(i, 0, grupoNo);
        const Projeto* p = g->GetProjeto(i);
        if (modelo_->rowCount(modelo_->index(0, 0, no)) != p->GetNumDiagramas() ||
            modelo_->rowCount(modelo_->index(1, 0, no)) != p->GetNumCodigos())
            return false;
    }
    return true;
}

void TFrameProjetos::Atualizar() {
    // The group added or removed projects or documents on its own (import, new document): the
    // tree is built again from it.
    if (!FormaConfere()) {
        SetGrupo(modelo_->GetGrupo());
        return;
    }
    FecharJanelasSemProjeto();
    // An equipment chosen in the options brings its own modules.
    const GrupoJanela* g = modelo_->GetGrupo();
    for (int i = 0; g && i < g->GetNumProjetos(); ++i) {
        Projeto* p = g->GetProjeto(i);
        QStandardItem* pasta = p->GetTipo() == Projeto::kProjetoExe ? Pasta(p, 2) : nullptr;
        if (!pasta)
            continue;
        // The stored names are compared in order with the equipment's present list. If they are
        // equal the folder is left alone, which avoids rebuilding it and repeating the message for
        // a module not found at each refresh.
        QStringList atuais;
        for (int j = 0; j < pasta->rowCount(); ++j)
            atuais << pasta->child(j)->data(kPapelId).toString();
        if (atuais != g->GetModulosEquipamento(p))
            AtualizarModulos(p);
    }
    // The signal names only the first top-level node, so the viewport is repainted as a whole to
    // bring the other nodes up to date.
    if (modelo_->rowCount() > 0)
        emit modelo_->dataChanged(modelo_->index(0, 0), modelo_->index(0, 0));
    vtProjetos->viewport()->update();
}

void TFrameProjetos::Limpar() {
    modelo_->clear();
}

bool TFrameProjetos::CopiarParametros(const TFormModulo& dialogo, ModuloProjeto& modulo) {
    try {
        // A parameter refused by an exception leaves the earlier ones already added, so callers
        // pass a module that is not yet part of the block and drop it on false.
        for (int i = 0; i < dialogo.GetNumParams(); ++i)
            modulo.AddParam(dialogo.GetNomeParam(i), dialogo.GetValorParam(i));
    } catch (const std::exception& e) {
        MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

void TFrameProjetos::NovoModulo(const QModelIndex& pasta) {
    auto* b = dynamic_cast<ProjetoBloco*>(modelo_->GetProjetoDoNo(pasta));
    if (!b)
        return;
    // The build reads the block's module references.
    std::unique_ptr<ModuloProjeto> m;
    // The question step fills m and returns false to give up; the last step runs with a licence
    // and is the only one that changes the block. If it never runs, the unique_ptr frees the
    // module.
    PerguntarComLicenca(
        Ato::Editar, [b] { return b; },
        [&] {
            TFormModulo f(janela_, nullptr, &b->modulos);
            if (f.exec() != QDialog::Accepted)
                return false;
            m = std::make_unique<ModuloProjeto>(f.GetNome());
            return CopiarParametros(f, *m);
        },
        [&](const Licenca& licenca) {
            // The reference goes into the list before its node is added, because AddNoModulo reads
            // the name from the block at the new node's index.
            b->MudarModulos(licenca).Add(m.release());
            AddNoModulo(b);
            b->SetModificado(true);
        });
}

void TFrameProjetos::EditarModulo(const QModelIndex& alvo) {
    // The dialog runs events: the node is found again after it.
    const QPersistentModelIndex no = alvo;
    auto* b = dynamic_cast<ProjetoBloco*>(modelo_->GetProjetoDoNo(no));
    if (!b || no.row() < 0 || no.row() >= static_cast<int>(b->modulos.Count()))
        return;
    // Checked on a copy first: a "version" that is no integer leaves the reference as it was.
    std::optional<ModuloProjeto> novo;
    // The build reads the block's module references; the reference may be gone after the dialog.
    PerguntarComLicenca(
        Ato::Editar, [b] { return b; },
        [&] {
            TFormModulo f(janela_, b->modulos[static_cast<std::size_t>(no.row())], &b->modulos);
            if (f.exec() != QDialog::Accepted)
                return false;
            novo.emplace(f.GetNome());
            // Other events may have removed the node or the reference while the dialog was open.
            // The persistent index then turns invalid, or its row is checked against the present
            // count, and the edit is given up.
            return CopiarParametros(f, *novo) && no.isValid() &&
                   no.row() < static_cast<int>(b->modulos.Count());
        },
        [&](const Licenca& licenca) {
            // The checked copy takes its place: its version is the one its parameters give, else 0.
            ModuloProjeto* m = b->MudarModulos(licenca)[static_cast<std::size_t>(no.row())];
            *m = *novo;
            // The node's stored name must follow a changed reference name, as nothing else
            // refreshes it for a block project.
            if (QStandardItem* item = modelo_->itemFromIndex(no))
                item->setData(m->GetNome(), kPapelId);
            b->SetModificado(true);
            Atualizar();
        });
}

template <typename J>
J* TFrameProjetos::Achar(const std::vector<Editor<J>>& editores, const Projeto* projeto) {
    // Entries whose project is gone hold null, so a null argument would match one of them; it is
    // turned away first. A window already closed is passed over too, which makes the callers
    // create a new one.
    if (!projeto)
        return nullptr;
    for (const Editor<J>& e : editores)
        if (e.projeto == projeto && e.janela)
            return e.janela.data();
    return nullptr;
}

TFormEditDescricao* TFrameProjetos::AbrirAjuda(ProjetoBloco* bloco) {
    // A project has at most one help window: a second request brings the existing one to the front
    // rather than opening another editor on the same texts.
    TFormEditDescricao* f = Achar(ajudas_, bloco);
    if (!f) {
        f = new TFormEditDescricao(janela_, bloco);
        ajudas_.push_back({bloco, f});
        f->setWindowIcon(TMainForm::Figura(10));
        // A child window of the main window, beside the document editors.
        if (janela_ && janela_->MDI)
            janela_->MDI->addSubWindow(f);
    }
    f->show();
    // Adding the editor to the MDI area gave it a subwindow as parent. It is that frame which has
    // to be shown and made active; an editor without one is shown as a plain window.
    if (auto* s = qobject_cast<QMdiSubWindow*>(f->parentWidget())) {
        s->show();
        janela_->MDI->setActiveSubWindow(s);
    }
    f->raise();
    f->activateWindow();
    return f;
}

TFormEditDescricao* TFrameProjetos::GetAjuda(const Projeto* projeto) const {
    return Achar(ajudas_, projeto);
}

namespace {

TFrameProjetos::CriadorEditorVariaveis& EditorVariaveis() {
    // Built on first use and shared by all frames, so the creator can be set before any frame
    // exists, whatever the order in which static objects are initialised.
    static TFrameProjetos::CriadorEditorVariaveis criador;
    return criador;
}

// A window closes for good, with its frame in the main window when it has one.
void Destruir(QWidget* janela) {
    if (!janela)
        return;
    // The frame owns the editor as its child, so deleting the frame deletes both. Without a frame
    // the editor is deleted directly.
    if (auto* s = qobject_cast<QMdiSubWindow*>(janela->parentWidget()))
        delete s;
    else
        delete janela;
}

} // namespace

void TFrameProjetos::DefinirEditorVariaveis(CriadorEditorVariaveis criador) {
    EditorVariaveis() = std::move(criador);
}

QWidget* TFrameProjetos::AbrirVariaveis(ProjetoBloco* bloco) {
    QWidget* f = Achar(variaveis_, bloco);
    // With no creator set, or one that returns null, nothing is recorded and the caller gets null;
    // a later call tries again.
    if (!f && EditorVariaveis()) {
        f = EditorVariaveis()(janela_, bloco);
        if (f)
            variaveis_.push_back({bloco, f});
    }
    if (!f)
        return nullptr;
    f->show();
    f->raise();
    f->activateWindow();
    return f;
}

template <typename J> void TFrameProjetos::FecharSemProjeto(std::vector<Editor<J>>& editores) {
    // An editor writes into its project: it never outlives it.
    std::erase_if(editores, [this](const Editor<J>& e) {
        // An entry stays only while its window is open and its project is alive and in the current
        // group. The rest are destroyed and dropped in the same pass, including entries whose
        // window was already closed, for which Destruir receives null and does nothing.
        // std::erase_if tests each entry once, so no window is destroyed twice.
        const Projeto* p = e.projeto.Get();
        if (e.janela && p && modelo_->GetGrupo() && modelo_->IndiceProjeto(p) >= 0)
            return false;
        Destruir(e.janela.data());
        return true;
    });
}

void TFrameProjetos::FecharJanelasSemProjeto() {
    FecharSemProjeto(ajudas_);
    FecharSemProjeto(variaveis_);
}

Diagrama* TFrameProjetos::DiagramaDoNo(const QModelIndex& no) const {
    Projeto* p = modelo_->GetProjetoDoNo(no);
    // Gives null for a node of another type or a row past the last diagram, so the diagram
    // commands can pass whichever node they were opened on.
    return p && modelo_->GetTipoNo(no) == tnDiagrama && no.row() < p->GetNumDiagramas()
               ? p->GetDiagrama(no.row())
               : nullptr;
}

void TFrameProjetos::Renomear(const QModelIndex& no) {
    vtProjetos->edit(no);
}

void TFrameProjetos::DownloadTodos() {
    GrupoJanela* g = modelo_->GetGrupo();
    for (int i = 0; i < g->GetNumProjetos(); ++i)
        if (g->GetProjeto(i)->GetTipo() == Projeto::kProjetoExe) {
            g->Download(g->GetProjeto(0), true);
            return;
        }
    MostrarDialogo(TipoDialogo::Erro, QString::fromUtf8("O projeto não contém equipamentos."));
}

void TFrameProjetos::MostrarNoNaPasta(const QModelIndex& no) {
    GrupoJanela* g = modelo_->GetGrupo();
    Projeto* p = modelo_->GetProjetoDoNo(no);
    // Only the group, a project and a diagram have a folder to show here; other nodes do nothing.
    switch (modelo_->GetTipoNo(no)) {
    case tnGrupo:
        if (g)
            MostrarNaPasta(g->GetArquivo());
        break;
    case tnProjeto:
        if (p)
            MostrarNaPasta(p->GetArquivo());
        break;
    case tnDiagrama:
        if (Diagrama* d = DiagramaDoNo(no))
            MostrarNaPasta(d->GetArquivo());
        break;
    default:
        break;
    }
}

void TFrameProjetos::RemoverProjeto(const QModelIndex& alvo) {
    GrupoJanela* g = modelo_->GetGrupo();
    Projeto* p = modelo_->GetProjetoDoNo(alvo);
    // The gate answers before the question: a refused removal is said once, and asks nothing.
    if (!g || !p || g->Recusar(Ato::RemoverProjeto, p) ||
        MostrarDialogo(TipoDialogo::Confirmacao,
                       Formatar(QStringLiteral("Tem certeza que deseja remover '%s' do projeto?"),
                                {p->GetNome()})) != mrSim)
        return;
    const QPersistentModelIndex no = alvo;
    // The group's count tells whether the removal took place: if it is unchanged, the node stays
    // and the group is not marked as modified.
    const int antes = g->GetNumProjetos();
    g->RemoverProjeto(p);
    if (g->GetNumProjetos() == antes)
        return;
    // From here on the project may be destroyed, so p is no longer used; its editor windows are
    // closed through their tracked references.
    g->SetModificado(true);
    FecharJanelasSemProjeto();
    // Unless a refresh already built the tree again.
    if (no.isValid() && !FormaConfere())
        modelo_->removeRow(no.row(), no.parent());
    janela_->AtualizarBotoesProjeto();
}

void TFrameProjetos::DuplicarDiagrama(const QModelIndex& no) {
    if (Diagrama* d = DiagramaDoNo(no))
        modelo_->GetGrupo()->DuplicarDiagrama(d->GetProjeto(), d);
}

void TFrameProjetos::RemoverDiagrama(const QModelIndex& alvo) {
    Diagrama* d = DiagramaDoNo(alvo);
    if (!d || modelo_->GetGrupo()->Recusar(Ato::Remover, d->GetProjeto()) ||
        MostrarDialogo(TipoDialogo::Confirmacao,
                       QStringLiteral("Tem certeza que deseja remover o diagrama?")) != mrSim)
        return;
    const QPersistentModelIndex no = alvo;
    modelo_->GetGrupo()->RemoverDiagrama(d->GetProjeto(), d);
    // If the group kept the diagram, or a refresh already rebuilt the tree, the counts agree and
    // no row is removed. Removing one without this test could drop another diagram's node.
    if (no.isValid() && !FormaConfere())
        modelo_->removeRow(no.row(), no.parent());
}

void TFrameProjetos::RemoverCodigo(const QModelIndex& alvo) {
    Projeto* p = modelo_->GetProjetoDoNo(alvo);
    // Expects a code node, since its row is taken directly as the index of the code. As with
    // diagrams, the gate is asked before the user is, and the node goes only if the counts then
    // differ.
    if (!p || alvo.row() >= p->GetNumCodigos() || modelo_->GetGrupo()->Recusar(Ato::Remover, p) ||
        MostrarDialogo(TipoDialogo::Confirmacao,
                       QString::fromUtf8("Tem certeza que deseja remover o código?")) != mrSim)
        return;
    const QPersistentModelIndex no = alvo;
    modelo_->GetGrupo()->RemoverCodigo(p, p->GetCodigo(no.row()));
    if (no.isValid() && !FormaConfere())
        modelo_->removeRow(no.row(), no.parent());
}

void TFrameProjetos::RemoverModulo(const QModelIndex& alvo) {
    const QPersistentModelIndex no = alvo;
    auto* b = dynamic_cast<ProjetoBloco*>(modelo_->GetProjetoDoNo(no));
    if (!b || no.row() >= static_cast<int>(b->modulos.Count()))
        return;
    PerguntarComLicenca(
        Ato::Editar, [b] { return b; },
        [&] {
            return MostrarDialogo(
                       TipoDialogo::Confirmacao,
                       QString::fromUtf8("Tem certeza que deseja remover o módulo selecionado?")) == mrSim &&
                   no.isValid() && no.row() < static_cast<int>(b->modulos.Count());
        },
        [&](const Licenca& licenca) {
            // The reference is removed while the row is still known; removing the row first would
            // invalidate the index. The node is removed without asking FormaConfere, which does
            // not count modules.
            b->MudarModulos(licenca).Remover(static_cast<std::size_t>(no.row()));
            modelo_->removeRow(no.row(), no.parent());
            b->SetModificado(true);
        });
}

void TFrameProjetos::MostrarNaPasta(const QString& arquivo) {
    if (arquivo.isEmpty())
        return;
    // The desktop opens the folder; no command line is built from the path.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(arquivo).absolutePath()));
}

void TFrameProjetos::ImportarDiagrama(const QModelIndex& no) {
    GrupoJanela* g = modelo_->GetGrupo();
    Projeto* p = modelo_->GetProjetoDoNo(no);
    // An imported diagram is kept in the group's folder, and an unsaved group has none yet.
    if (g->GetArquivo().isEmpty()) {
        MostrarDialogo(TipoDialogo::Erro, QStringLiteral("O projeto deve ser salvo antes."));
        return;
    }
    const QString escolhido = Dialogos().AbrirArquivo(this, QStringLiteral("Importar Diagrama"), QString(),
                                                      QStringLiteral("Diagrama (*.dvdgr)"));
    if (escolhido.isEmpty())
        return;
    const QString pasta = g->GetPasta();
    const QString destino = pasta + u'/' + QFileInfo(escolhido).fileName();
    // A file chosen from the group's own folder is imported where it is. One chosen elsewhere is
    // copied first: "/x/a.dvdgr" with the group in "/g" becomes "/g/a.dvdgr".
    const bool copiar = QFileInfo(escolhido).absolutePath() != QFileInfo(pasta).absoluteFilePath();
    // A file of that name in the group's folder (another document's, one a rename keeps until the
    // save, a link) is never written over: said so. The copy replaces nothing either.
    if (copiar && GuardaArquivos::Existe(destino)) {
        MostrarDialogo(TipoDialogo::Erro, TextoF(textos::kArquivoJaExisteNaPasta, {destino}));
        return;
    }
    QString erro;
    struct stat escrita {};
    // The copy also fills in the status of the file it wrote, which identifies that file later if
    // it has to be removed. A failed copy ends the import before the project is touched.
    if (copiar &&
        !CopiarArquivoDocumento(escolhido, destino, &erro, arquivo::NadaSubstitui, std::nullopt, &escrita)) {
        MostrarDialogo(TipoDialogo::Erro,
                       QString::fromUtf8("Não foi possível importar.") + QStringLiteral("\r\n") + erro);
        return;
    }
    // The copy is the import's own file only while it is still the file just written (as the
    // writer told it: another program's at that name since is not).
    const EstampaArquivo copia = copiar ? EstampaArquivo::Escrito(destino, escrita) : EstampaArquivo{};
    // An unchanged number of diagrams after the call means the import was refused. Only a copy
    // made here is then removed; a file that was already in the folder is the user's own and
    // stays.
    const int antes = p->GetNumDiagramas();
    g->ImportarDiagrama(p, destino);
    // A refused import (its name, its file) leaves no copy behind in the group's folder.
    if (copiar && p->GetNumDiagramas() == antes) {
        GuardaArquivos guarda;
        guarda.Remover(destino, copia);
        guarda.Informar();
    }
}

void TFrameProjetos::ExportarDiagrama(const QModelIndex& no) {
    Diagrama* d = DiagramaDoNo(no);
    if (!d)
        return;
    const QString pasta = Folder(QString::fromUtf8("Selecionar diretório"));
    // No folder chosen ends the export before anything is written; ExportarProjeto does the same.
    if (pasta.isEmpty())
        return;
    // A copy: the diagram stays bound to its own file, and its unsaved changes stay unsaved.
    d->Exportar(pasta);
}

void TFrameProjetos::ExportarProjeto(const QModelIndex& no) {
    Projeto* p = modelo_->GetProjetoDoNo(no);
    if (!p)
        return;
    const QString pasta = Folder(QString::fromUtf8("Selecionar diretório"));
    if (pasta.isEmpty())
        return;
    // A copy written from the project as it is: the project and its documents stay bound to their
    // own files, with their changes still to be saved there, and a build reading them reads on.
    p->Exportar(pasta);
}
