/*
 * Drives the program's Qt windows with synthesized mouse, key, drag and context menu events, so
 * that a test goes through the handlers a user's hand would reach. The tree helpers look a node up
 * by its shown text, bring it into view and aim at the centre of its rectangle; the drawing
 * helpers turn drawing positions into viewport points and aim there. Events are delivered
 * synchronously, so a handler has already run, and may have closed or destroyed widgets, when the
 * next statement starts. Most lookups that find nothing come back as false, null or an invalid
 * index, while a few helpers record a test failure instead.
 */
#include "Acoes.h"

#include <iostream>

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

#include <gtest/gtest.h>

#include "BlocoProjetoExe.h"
#include "Diagrama.h"
#include "Jornada.h"
#include "OziLink.h"
#include "TFormDiagramaBase.h"
#include "TFormDiagramaExe.h"
#include "TFormMDIBase.h"
#include "TFrameBiblioteca.h"
#include "TFrameProjetos.h"
#include "TMainForm.h"
#include "VarBloco.h"
#include "diagram/PontoLigacao.h"
#include "diagram/VistaDesenho.h"

namespace jornada {

namespace {

// Compares a node before its children and finishes its subtree before the next sibling. With
// top-level nodes A and B, where A also has a child B, a search for "B" gives A's child. Only
// column 0 is read, the text must match exactly, and an invalid `pai` stands for the root.
QModelIndex Procurar(const QAbstractItemModel* m, const QModelIndex& pai, const QString& texto) {
    for (int i = 0; i < m->rowCount(pai); ++i) {
        const QModelIndex no = m->index(i, 0, pai);
        if (no.data().toString() == texto)
            return no;
        if (QModelIndex achado = Procurar(m, no, texto); achado.isValid())
            return achado;
    }
    return {};
}

// The project tree's node of that text, its parents expanded and scrolled into view; invalid
// when none.
QModelIndex NoVisivel(QTreeView* arvore, const QString& texto) {
    const QModelIndex no = No(arvore, texto);
    if (!no.isValid())
        return no;
    // The walk up ends at the invalid index that is the parent of every top-level node.
    for (QModelIndex p = no.parent(); p.isValid(); p = p.parent())
        arvore->expand(p);
    arvore->scrollTo(no);
    return no;
}

} // namespace

void Clicar(QAbstractButton* b) {
    // The click may close a box and delete the button with it; the guarded pointer then turns
    // null, and it must be tested before the button is touched again.
    const QPointer<QAbstractButton> botao(b);
    bool clicado = false;
    // The lambda holds a reference to a local variable, so the connection must not outlive this
    // call: it is cut below, or has already died with the button.
    const QMetaObject::Connection c =
        QObject::connect(b, &QAbstractButton::clicked, [&clicado] { clicado = true; });
    QTest::mouseClick(b, Qt::LeftButton);
    if (!botao)
        return;
    QObject::disconnect(c);
    // A button that is now hidden or disabled can no longer be clicked by a user, so it gets no
    // second click.
    if (!clicado && botao->isVisible() && botao->isEnabled()) {
        std::cerr << "the mouse click on \"" << botao->text().toStdString() << "\" was not taken: clicked\n";
        botao->click();
    }
}

void ClicarBotao(QWidget* janela, const QString& botao) {
    if (QAbstractButton* b = BotaoEm(janela, botao))
        Clicar(b);
    else
        ADD_FAILURE() << "no button \"" << botao.toStdString() << "\" on:\n" << TextoDe(janela).toStdString();
}

// The ASSERT macros return from this function only; a caller goes on after a failure unless it
// checks for one.
void ConfigurarInterface(QWidget* opcoes, const QString& interface) {
    ClicarBotao(opcoes, QString::fromUtf8("Conexões"));
    auto* lista = opcoes->findChild<QListWidget*>();
    ASSERT_NE(lista, nullptr);
    // Requiring exactly one match makes a duplicated name fail just as a missing one does.
    const auto itens = lista->findItems(interface, Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1) << interface.toStdString();
    lista->setCurrentItem(itens.front());
    ClicarBotao(opcoes, QStringLiteral("Configurar"));
}

// A QTabWidget keeps its pages in an inner QStackedWidget, so a page is the ancestor whose parent
// is a stack and whose grandparent is a tab widget. The climb starts at `w`, so with nested tabs
// the innermost page is set first. A stack that belongs to no tab widget is left as it is.
void MostrarPaginas(QWidget* w) {
    for (QWidget* f = w; f && f->parentWidget(); f = f->parentWidget())
        if (auto* pilha = qobject_cast<QStackedWidget*>(f->parentWidget()))
            if (auto* abas = qobject_cast<QTabWidget*>(pilha->parentWidget()))
                abas->setCurrentWidget(f);
}

QModelIndex No(QAbstractItemView* vista, const QString& texto) {
    return vista->model() ? Procurar(vista->model(), {}, texto) : QModelIndex();
}

bool DuploClique(QAbstractItemView* vista, const QString& texto) {
    const QModelIndex no = No(vista, texto);
    if (!no.isValid())
        return false;
    if (auto* arvore = qobject_cast<QTreeView*>(vista))
        for (QModelIndex p = no.parent(); p.isValid(); p = p.parent())
            arvore->expand(p);
    vista->scrollTo(no);
    // Taken after the scroll, since visualRect is in viewport coordinates and scrolling moves it.
    const QPoint centro = vista->visualRect(no).center();
    // A double click is a click and then a double click, as the window system sends them.
    QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, centro);
    QTest::mouseDClick(vista->viewport(), Qt::LeftButton, {}, centro);
    return true;
}

bool AbrirNaArvore(TMainForm& w, const QString& texto) {
    return DuploClique(w.fProjetos->vtProjetos, texto);
}

TFormDiagramaExe* AbrirDiagrama(TMainForm& w, const QString& nome) {
    if (!AbrirNaArvore(w, nome))
        return nullptr;
    // The window is whichever one is active after the double click, so this relies on the opening
    // having activated it; a window of another type gives null.
    return dynamic_cast<TFormDiagramaExe*>(JanelaAtiva(w));
}

bool MenuDoNo(TMainForm& w, const QString& texto, const QString& entrada) {
    QTreeView* arvore = w.fProjetos->vtProjetos;
    const QModelIndex no = NoVisivel(arvore, texto);
    if (!no.isValid())
        return false;
    const QPoint centro = arvore->visualRect(no).center();
    QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, centro);
    QContextMenuEvent clique(QContextMenuEvent::Mouse, centro, arvore->viewport()->mapToGlobal(centro));
    // The menu is looked for once sendEvent returns, so this works with a menu shown without
    // blocking; one run with exec would hold the call here.
    QApplication::sendEvent(arvore->viewport(), &clique);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return false;
    // Mnemonic marks are dropped before comparing, so "&Abrir" matches "Abrir". Submenus are not
    // entered, and a disabled entry counts as missing.
    for (QAction* a : menu->actions())
        if (QString(a->text()).remove(u'&') == entrada && a->isEnabled()) {
            // Closed before the action fires, so that a modal box opened by the action does not
            // come up under an active popup. The trigger returns only after the action's handlers
            // have.
            menu->close();
            a->trigger();
            return true;
        }
    menu->close();
    return false;
}

bool RenomearNaArvore(TMainForm& w, const QString& texto, const QString& nome) {
    QTreeView* arvore = w.fProjetos->vtProjetos;
    const QModelIndex no = NoVisivel(arvore, texto);
    if (!no.isValid())
        return false;
    // As the user's click on the tree does: after a box closed, no window is active offscreen.
    if (!w.isActiveWindow()) {
        // Without an active window the application has no focus widget, and the editor below is
        // found through the focus.
        w.activateWindow();
        if (!QTest::qWaitForWindowActive(&w))
            return false;
    }
    arvore->setCurrentIndex(no);
    arvore->setFocus();
    QTest::keyClick(arvore, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        return false;
    // The first typed key replaces the selection. An empty `nome` types nothing, so the old text
    // stays.
    editor->selectAll();
    QTest::keyClicks(editor, nome);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view commits the editor's text on its next turn.
    QCoreApplication::processEvents();
    // True tells that an editor took the keys, not that the model accepted the new name.
    return true;
}

TFormMDIBase* JanelaAtiva(TMainForm& w) {
    // The subwindow itself is cast, not the widget inside it; null comes both from no active
    // subwindow and from one of another type.
    return dynamic_cast<TFormMDIBase*>(w.MDI->activeSubWindow());
}

bool ArrastarDaBiblioteca(TMainForm& w, const QString& bloco, TFormDiagramaBase& editor, QPoint onde) {
    QTreeView* arvore = w.fBiblioteca->vt;
    const QModelIndex no = No(arvore, bloco);
    if (!no.isValid())
        return false;
    // The caller owns what mimeData returns, while the drag events only borrow the pointer, so it
    // has to live until the drop has been handled.
    std::unique_ptr<QMimeData> dados(arvore->model()->mimeData({no}));
    if (!dados)
        return false;
    QWidget* alvo = editor.Vista()->viewport();
    QDragEnterEvent entra(onde, Qt::CopyAction, dados.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entra);
    QDragMoveEvent move(onde, Qt::CopyAction, dados.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &move);
    // A target that refuses the move gets no drop, as in a real drag. The true returned further
    // down says that the drop was delivered, not that a block was created.
    if (!move.isAccepted())
        return false;
    QDropEvent solta(onde, Qt::CopyAction, dados.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &solta);
    return true;
}

std::pair<const OziLink*, const OziLink*> SaidaEEntrada(const Diagrama& d) {
    const OziLink* saida = nullptr;
    const OziLink* entrada = nullptr;
    if (d.GetNumBlocos() < 2)
        return {};
    // The loop does not stop at a match, so the last link whose variable is not an input wins:
    // with links input, output 1, output 2 it gives output 2.
    for (int l = 0; l < d.GetBloco(0)->GetNumLinks(); ++l)
        if (const OziLink* k = d.GetBloco(0)->GetLink(l);
            k->GetVar() && k->GetVar()->tipo_var_bloco != tvbEntrada)
            saida = k;
    // Testing `saida` in the condition keeps its format from being read when it is null. Here the
    // first match ends the loop; if no input has the same format, the pair holds the output and
    // null.
    for (int l = 0; saida && l < d.GetBloco(1)->GetNumLinks() && !entrada; ++l)
        if (const OziLink* k = d.GetBloco(1)->GetLink(l);
            k->GetVar() && k->GetVar()->tipo_var_bloco == tvbEntrada && k->formato() == saida->formato())
            entrada = k;
    return {saida, entrada};
}

void Ligar(dgr::VistaDesenho& vista, const dgr::PontoLigacao* de, const dgr::PontoLigacao* para) {
    // Nothing is scrolled here: both pins must already lie inside the viewport.
    const QPoint a = vista.mapFromScene(de->PosicaoDesenho());
    const QPoint b = vista.mapFromScene(para->PosicaoDesenho());
    QWidget* v = vista.viewport();
    QTest::mousePress(v, Qt::LeftButton, {}, a);
    // The halfway move makes the drag arrive in steps instead of one jump: from (10, 20) to (50,
    // 40) it passes (30, 30).
    QTest::mouseMove(v, (a + b) / 2);
    QTest::mouseMove(v, b);
    QTest::mouseRelease(v, Qt::LeftButton, {}, b);
}

void Desenhar(TMainForm& w, TFormDiagramaBase& editor, const QString& ferramenta, QPointF onde) {
    QToolBar* barra = w.BarraItensBloco();
    QAction* acao = nullptr;
    // The caption is compared whole, mnemonic marks included, and the last of several equal ones
    // is taken.
    for (QAction* a : barra->actions())
        if (a->text() == ferramenta)
            acao = a;
    if (!acao) {
        ADD_FAILURE() << "no tool \"" << ferramenta.toStdString() << '"';
        return;
    }
    // The bar shows while a block project is the active one; the tool works on any open drawing.
    if (QWidget* botao = barra->widgetForAction(acao); botao && botao->isVisible())
        QTest::mouseClick(botao, Qt::LeftButton);
    else
        acao->trigger();
    dgr::VistaDesenho* v = editor.Vista();
    // The tool takes the mouse as it comes over the drawing, and the drawing may then shift in the
    // window: the point is found again before the click.
    QTest::mouseMove(v->viewport(), v->ParaVista(onde));
    const QPoint p = v->ParaVista(onde);
    QTest::mouseMove(v->viewport(), p);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, p);
}

void DuploCliqueEm(dgr::VistaDesenho& vista, const QRectF& area) {
    vista.ensureVisible(area);
    // Converted only after ensureVisible, which may scroll and so change where the area lies in
    // the viewport.
    const QPoint onde = vista.ParaVista(area.center());
    // A click and then a double click, as the window system sends them.
    QTest::mouseClick(vista.viewport(), Qt::LeftButton, {}, onde);
    QTest::mouseDClick(vista.viewport(), Qt::LeftButton, {}, onde);
}

void ClicarEm(dgr::VistaDesenho& vista, const QRectF& area) {
    vista.ensureVisible(area);
    QTest::mouseClick(vista.viewport(), Qt::LeftButton, {}, vista.ParaVista(area.center()));
}

void ArrastarDe(dgr::VistaDesenho& vista, QPointF de) {
    // The 64 unit square holds both ends of the drag with 16 units to spare: from (100, 100) it
    // reaches (164, 164), and the drag ends at (148, 148). Both points are converted after this
    // scroll, so they share one view position.
    vista.ensureVisible(QRectF(de, QSizeF(64, 64)));
    const QPoint a = vista.ParaVista(de);
    const QPoint b = vista.ParaVista(de + QPointF(48, 48));
    QTest::mousePress(vista.viewport(), Qt::LeftButton, {}, a);
    QTest::mouseMove(vista.viewport(), (a + b) / 2);
    QTest::mouseMove(vista.viewport(), b);
    QTest::mouseRelease(vista.viewport(), Qt::LeftButton, {}, b);
}

} // namespace jornada
