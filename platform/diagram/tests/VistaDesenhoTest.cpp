/*
 * Drives a drawing view with synthetic mouse, key, menu and drag events, then checks the drawing's
 * geometry, selection, text form and the calls made to the hooks. A shared fixture pairs one
 * drawing with one view on it; its helpers take positions in drawing coordinates and turn them
 * into viewport pixels, so a test states where things are in the drawing whatever the zoom. Hooks
 * on the drawing, the view and the scene are the main probes: tests replace them with lambdas that
 * record, refuse or count. The asking tests depend on an edit requesting permission before it
 * touches the drawing, which they check by comparing its text form before and after. The remaining
 * tests render to images, a PDF file or the viewport and look at sizes, pixels or painted regions.
 */
#include <gtest/gtest.h>

#include "diagram/Grupo.h"
#include "diagram/JuncaoLinha.h"
#include "diagram/Linha.h"
#include "diagram/TelaQt.h"
#include "diagram/VistaDesenho.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QFontInfo>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPrinter>

#include <functional>
#include <type_traits>

using namespace dgr;

namespace {

// Drag events need a drag in progress to pass the application; the handlers are called directly.
struct VistaTeste : VistaDesenho {
    using VistaDesenho::dragMoveEvent;
    using VistaDesenho::dropEvent;
    using VistaDesenho::VistaDesenho;
};

// The drawing is declared before the view that holds a pointer to it, so the view is destroyed
// first. The counter and the list are filled by the hooks set in SetUp.
struct Vista : ::testing::Test {
    Desenho d;
    VistaTeste v{&d};
    int modificacoes = 0;
    std::vector<Controle*> inseridos;

    // Setting the scene rectangle by hand stops it from growing with the items, so adding a
    // control does not change the scrollable area under a test. Positions used for the mouse
    // should stay inside it.
    void SetUp() override {
        v.resize(800, 600);
        v.Cena()->setSceneRect(-100, -100, 2000, 2000);
        v.show();
        d.ganchos.modificado = [&] { ++modificacoes; };
        d.ganchos.inserido = [&](Controle* c) { inseridos.push_back(c); };
    }
    // Takes a drawing position and sends the event to the viewport, which is the widget that
    // receives mouse input in a Qt scroll area. The position becomes a whole pixel, so a fraction
    // of a unit is lost at 100 % zoom.
    void Mouse(QEvent::Type t, QPointF p, Qt::MouseButtons botoes, Qt::KeyboardModifiers m = {}) {
        const QPoint pos = v.ParaVista(p);
        // Qt reports no causing button for a move; the buttons still held travel in the separate
        // state argument, which is what tells a drag from a hover.
        QMouseEvent e(t, QPointF(pos), QPointF(v.viewport()->mapToGlobal(pos)),
                      t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botoes, m);
        QApplication::sendEvent(v.viewport(), &e);
    }
    // Press, a move to the halfway point, a move to the end, then a release with no button held.
    // The final move puts the pointer at the end before the release, so both agree on where the
    // drag stopped.
    void Arrastar(QPointF de, QPointF para, Qt::KeyboardModifiers m = {}) {
        Mouse(QEvent::MouseButtonPress, de, Qt::LeftButton, m);
        Mouse(QEvent::MouseMove, (de + para) / 2, Qt::LeftButton, m);
        Mouse(QEvent::MouseMove, para, Qt::LeftButton, m);
        Mouse(QEvent::MouseButtonRelease, para, Qt::NoButton, m);
    }
    // Keys go to the view itself, not to the viewport as the mouse events do.
    void Tecla(int tecla, Qt::KeyboardModifiers m = {}) {
        QKeyEvent e(QEvent::KeyPress, tecla, m);
        QApplication::sendEvent(&v, &e);
    }
    // The drawing takes ownership and the returned pointer is borrowed from it. A direct add like
    // this does not reach the inserted hook, so the list of insertions holds what came through the
    // view.
    JuncaoLinha* Juncao(QRectF r) {
        auto* j = d.Adicionar(std::make_unique<JuncaoLinha>());
        j->SetLimites(r);
        return j;
    }
};

// Covers both kinds of prototype: a block needs one click, a line needs a drag. Placing one ends
// the insertion mode, so each insertion here starts with its own call.
TEST_F(Vista, PrototypeIsPlacedAtTheNextClickOnTheGrid) {
    d.GradeDesenho().alinhar = true;
    v.IniciarInsercao(std::make_unique<Bloco>());
    EXPECT_TRUE(v.Inserindo());
    // With steps of 8 units, 37 goes down to 32 and 21 to 16; rounding to the nearest would have
    // given 40 and 24.
    Mouse(QEvent::MouseButtonPress, {37, 21}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {37, 21}, Qt::NoButton);
    EXPECT_FALSE(v.Inserindo());
    ASSERT_EQ(d.NumControles(), 1);
    EXPECT_EQ(d.ControleIndice(0)->Limites().topLeft(), QPointF(32, 16)) << "down to the grid";
    EXPECT_EQ(inseridos, std::vector<Controle*>{d.ControleIndice(0)});
    EXPECT_TRUE(d.ControleIndice(0)->Selecionado());
    EXPECT_GE(modificacoes, 1);
    // A line prototype takes its ends from press and release, both down to the grid.
    v.IniciarInsercao(std::make_unique<Linha>());
    // Start and end are both off the grid: 302 and 300 go down to 296, although 304 is as near or
    // nearer, and the end goes to (32, 16).
    Arrastar({302, 300}, {37.6, 21.2});
    auto* l = dynamic_cast<Linha*>(d.ControleIndice(1));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(296, 296));
    EXPECT_EQ(l->PontoExtremo(ExtremoDestino), QPointF(32, 16));
    // With alignment off the ends stay exactly where the pointer was.
    d.GradeDesenho().alinhar = false;
    v.IniciarInsercao(std::make_unique<Linha>());
    Arrastar({300, 300}, {400, 350});
    l = dynamic_cast<Linha*>(d.ControleIndice(2));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(300, 300));
    EXPECT_EQ(l->PontoExtremo(ExtremoDestino), QPointF(400, 350));
}

// A move rounds to the nearest grid step, unlike an insertion, which rounds down. Anchored line
// ends are read back to show that they follow without being moved themselves.
TEST_F(Vista, MovingSnapsToTheGridAndAnchoredLinesFollow) {
    auto* a = Juncao({100, 100, 14, 14});
    auto* b = Juncao({300, 100, 14, 14});
    auto* l = d.Adicionar(std::make_unique<Linha>());
    l->Ancorar(ExtremoOrigem, a->Ponto(0));
    l->Ancorar(ExtremoDestino, b->Ponto(0));
    d.GradeDesenho().alinhar = true;
    std::vector<Controle*> antes, depois;
    v.ganchos.antesMover = [&](const std::vector<Controle*>& c) { antes = c; };
    v.ganchos.depoisMover = [&](const std::vector<Controle*>& c) { depois = c; };
    Arrastar({102, 102}, {125, 140}); // on the join, off the line
    // The corner would land on (123, 138); the nearest multiples of 8 are 120 and 136.
    EXPECT_EQ(a->Limites().topLeft(), QPointF(120, 136)) << "moved by 23, 38 then snapped";
    // The link point is the centre of the 14 by 14 join, so it lies 7 units in from the new
    // corner.
    EXPECT_EQ(l->PontoExtremo(ExtremoOrigem), QPointF(127, 143));
    // The line changes shape but is not reported as moved: the hooks before and after receive just
    // the dragged control.
    EXPECT_EQ(antes, std::vector<Controle*>{a});
    EXPECT_EQ(depois, antes);
    // A click on a member moves the whole group.
    Grupo* g = d.Agrupar({a, b});
    d.DesselecionarTudo();
    Arrastar({302, 102}, {310, 110});
    EXPECT_TRUE(g->Selecionado());
    // The group's corner (120, 100) goes to (128, 108), snapped to (128, 112).
    EXPECT_EQ(b->Limites().topLeft(), QPointF(308, 112));
    // Snapping applies to the group's corner and not to its members. The drag of (8, 8) becomes
    // (8, 12), and both members shift by that, so this one goes from (120, 136) to (128, 148), off
    // the grid, and the spacing inside the group is kept.
    EXPECT_EQ(a->Limites().topLeft(), QPointF(128, 148));
}

// The scene finds every control where the drawing has it after each kind of change: a move, a
// line rerouted behind a moved end, a group whose member moves alone, a removal after a move.
TEST_F(Vista, SceneFindsEachControlWhereTheDrawingHasIt) {
    JuncaoLinha* a = Juncao({0, 0, 14, 14});
    JuncaoLinha* b = Juncao({300, 200, 14, 14});
    // Facing directions give the side-routed line a definite path between the two joins, which
    // must be worked out again once one of them moves.
    a->Ponto(0)->SetOrientacao(OrientacaoDireita);
    b->Ponto(0)->SetOrientacao(OrientacaoEsquerda);
    auto* l = d.Adicionar(std::make_unique<LinhaLateral>());
    l->Ancorar(ExtremoOrigem, a->Ponto(0));
    l->Ancorar(ExtremoDestino, b->Ponto(0));
    auto* m1 = d.Adicionar(std::make_unique<Bloco>());
    m1->SetLimites({500, 0, 40, 40});
    auto* m2 = d.Adicionar(std::make_unique<Bloco>());
    m2->SetLimites({560, 0, 40, 40});
    Grupo* g = d.Agrupar({m1, m2});
    auto* solto = d.Adicionar(std::make_unique<Bloco>());
    solto->SetLimites({800, 800, 40, 40});
    // An item per control whose bounds, with the item's margin, are the control's; found by the
    // scene in them and nowhere else.
    const auto conferir = [&](const char* caso) {
        // The search rectangle is the control's bounds in the drawing. An item left at an old
        // place in the scene's index would not be returned for it, and one with stale bounds would
        // fail the comparison with the 6 unit margin.
        for (int i = 0; i < d.NumControles(); ++i) {
            const QRectF r = d.ControleIndice(i)->Limites();
            const QRectF esperado = r.adjusted(-6, -6, 6, 6);
            int achados = 0;
            for (QGraphicsItem* item : v.Cena()->items(r))
                achados += item->boundingRect() == esperado ? 1 : 0;
            EXPECT_GE(achados, 1) << caso << ": control " << i;
        }
        // Counts the items that stand for controls, leaving out plain rectangles and items flagged
        // as having no contents. An equal count shows that no item is left behind or doubled.
        int itens = 0;
        for (QGraphicsItem* item : v.Cena()->items())
            itens +=
                item->type() == QGraphicsRectItem::Type || (item->flags() & QGraphicsItem::ItemHasNoContents)
                    ? 0
                    : 1;
        EXPECT_EQ(itens, d.NumControles()) << caso;
        // Painting between cases makes the next change start from a scene that has already been
        // drawn, not from one still waiting for its first paint.
        v.viewport()->repaint();
    };
    v.viewport()->repaint();
    conferir("placed");
    // A copy, because the line's own points are about to change and the old route is needed for
    // the comparison.
    const std::vector<QPointF> rotaAntes(l->Pontos().begin(), l->Pontos().end());
    b->MoverPor(-200, 300);
    EXPECT_NE(std::vector<QPointF>(l->Pontos().begin(), l->Pontos().end()), rotaAntes);
    conferir("line rerouted behind its moved end");
    EXPECT_TRUE(v.Cena()->items(QRectF(300, 200, 14, 14)).isEmpty()) << "found where the end was";
    m2->MoverPor(0, 400);
    // The group's bounds grow to cover the member that moved alone: one block spans (500, 0) to
    // (540, 40), the other now (560, 400) to (600, 440), which joins to 100 by 440.
    EXPECT_EQ(g->Limites(), QRectF(500, 0, 100, 440));
    conferir("a group's member moved alone");
    g->MoverPor(40, 0);
    conferir("group moved");
    // The move takes the block from x 800 to x 100 just before its removal, so both places are
    // searched afterwards: a removal that used the wrong bounds could leave a trace at either.
    solto->MoverPor(-700, 0);
    d.Remover(solto);
    conferir("removed after a move");
    EXPECT_TRUE(v.Cena()->items(QRectF(800, 800, 40, 40)).isEmpty());
    EXPECT_TRUE(v.Cena()->items(QRectF(100, 800, 40, 40)).isEmpty());
}

// Paints of the view's viewport and what each painted: controls and the foreground.
struct ContagemPintura : QObject {
    int controles = 0;
    int frentes = 0;
    QRegion regiao;
    // Regions of several paint events are joined. Returning false lets the event go on to the
    // viewport, so watching does not stop the painting.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            regiao += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
    // Called after a case's preparing repaint, so the counts cover just the change and the
    // foreground update.
    void Zerar() {
        controles = frentes = 0;
        regiao = QRegion();
    }
};

// A foreground update should cost one paint of the requested region, with the controls taken from
// the kept image. Another change, or having no kept image, must bring the controls' painting back.
TEST_F(Vista, TheKeptImageLetsTheForegroundRepaintAloneUntilSomethingElseChanges) {
    Bloco* a = Juncao({0, 0, 14, 14});
    Juncao({100, 100, 14, 14});
    ContagemPintura c;
    // This hook stands in place of a control's painting, so it has to call the default painter it
    // is given; otherwise the control would be counted but not drawn.
    v.Cena()->ganchosPintura.desenharControle = [&](const Controle*, QPainter*,
                                                    const std::function<void()>& padrao) {
        ++c.controles;
        padrao();
    };
    v.Cena()->ganchosPintura.depoisPintar = [&](QPainter*, const QRectF&) { ++c.frentes; };
    v.viewport()->installEventFilter(&c);
    const auto pintar = [] { QCoreApplication::processEvents(); };
    // Lets the paints still pending from showing the view happen now, before the first case is
    // measured.
    pintar();
    struct Caso {
        const char* nome;
        bool camada;
        std::function<void()> mudanca; // before the foreground's repaint
        bool controles;                // the controls are painted again
    };
    // The cases run in order on the same view and keep their effects: the control stays moved and
    // the zoom stays changed for the ones that follow. The region is therefore worked out from the
    // control's current place.
    const Caso casos[] = {
        {"nothing else changed", true, [] {}, false},
        {"without the kept image", false, [] {}, true},
        {"a control moved", true, [&] { a->MoverPor(8, 0); }, true},
        {"the selection changed", true, [&] { d.Selecionar(a); }, true},
        {"zoomed", true, [&] { v.SetZoom(v.Zoom() == 100 ? 150 : 100); }, true},
        {"the whole view was asked for", true, [&] { v.viewport()->update(); }, true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        v.SetCamadaFixa(k.camada);
        // A synchronous repaint brings the kept image up to date before counting starts; without
        // it, what the previous case left would be painted as part of this one.
        v.viewport()->repaint();
        c.Zerar();
        // The change comes before the region is computed, because a move or a zoom alters which
        // pixels the control covers.
        k.mudanca();
        // Over the control: only the kept image spares painting it again.
        const QRegion valores(QRect(v.ParaVista(a->Limites().topLeft()), QSize(30, 20)));
        v.AtualizarPrimeiroPlano(valores);
        pintar();
        // The change and the foreground update are both posted before events are processed, so
        // they must merge into a single paint.
        EXPECT_EQ(c.frentes, 1);
        EXPECT_EQ(c.controles > 0, k.controles);
        // Subtracting the painted region from the requested one must leave nothing; a larger
        // painted region is allowed when something else changed.
        EXPECT_TRUE((valores - c.regiao).isEmpty());
        if (!k.controles) {
            EXPECT_EQ(c.regiao, valores) << "only the foreground's region";
        }
    }
    v.viewport()->removeEventFilter(&c);
}

// Follows a line from press to drop under a rule of the window. The hook receives the view's own
// verdict as its last argument and can narrow it, here by refusing one target control.
TEST_F(Vista, LinesDrawnFromLinkPointsAskTheAcceptHook) {
    auto* a = Juncao({100, 100, 14, 14});
    auto* b = Juncao({300, 100, 14, 14});
    auto* c = Juncao({300, 300, 14, 14});
    v.SetClasseLinhaConexao(QStringLiteral("LinhaLateral"));
    d.ganchos.aceitarLigacao = [&](Linha*, PontoLigacao*, PontoLigacao* t, bool padrao) {
        return padrao && t->Dono() != c;
    };
    std::vector<Linha*> ligadas;
    v.ganchos.linhaInserida = [&](Linha* l) { ligadas.push_back(l); };
    // The drop is one unit off the target's link point at (307, 107) in both directions and still
    // anchors there.
    Arrastar({107, 107}, {306, 108});
    ASSERT_EQ(ligadas.size(), 1u);
    EXPECT_EQ(ligadas[0]->NomeClasse(), "LinhaLateral");
    EXPECT_EQ(ligadas[0]->ControleAncorado(ExtremoOrigem), a);
    EXPECT_EQ(ligadas[0]->ControleAncorado(ExtremoDestino), b);
    EXPECT_EQ(inseridos.size(), 1u);
    Arrastar({107, 107}, {307, 307});
    EXPECT_EQ(ligadas.size(), 1u) << "refused: no line is left behind";
    // Three joins and the one accepted line; a refused line must not remain in the drawing.
    EXPECT_EQ(d.NumControles(), 4);
    // The origin's link point must also forget the refused line, not just the drawing.
    EXPECT_EQ(a->Ponto(0)->Ancoradas().size(), 1u);
    // A line ending in the open keeps a free end.
    Arrastar({107, 107}, {200, 400});
    ASSERT_EQ(ligadas.size(), 2u);
    EXPECT_EQ(ligadas[1]->Ancora(ExtremoDestino), nullptr);
    // Delete frees the ends anchored at the deleted control.
    d.DesselecionarTudo();
    // Just the target join is selected, so the key removes it and leaves both lines. The first one
    // loses its end anchor and keeps its origin.
    d.Selecionar(b);
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(ligadas[0]->Ancora(ExtremoDestino), nullptr);
    EXPECT_EQ(ligadas[0]->ControleAncorado(ExtremoOrigem), a);
}

// A line starts from a press on a link point's box or a few pixels beside it, and its end anchors
// at the nearest point near the drop that the rule accepts, at every zoom.
TEST_F(Vista, LinesStartAndAnchorNearLinkPointsAtEveryZoom) {
    auto* a = Juncao({100, 100, 14, 14}); // point at (107, 107)
    auto* b = Juncao({300, 100, 14, 14}); // (307, 107), refused
    auto* c = Juncao({300, 112, 14, 14}); // (307, 119)
    auto* e = Juncao({300, 200, 14, 14}); // (307, 207)
    v.SetClasseLinhaConexao(QStringLiteral("LinhaLateral"));
    d.ganchos.aceitarLigacao = [&](Linha*, PontoLigacao*, PontoLigacao* t, bool padrao) {
        return padrao && t->Dono() != b;
    };
    std::vector<Linha*> ligadas;
    v.ganchos.linhaInserida = [&](Linha* l) { ligadas.push_back(l); };
    const struct {
        int zoom;
        double fora; // screen pixels right of the points, at the press and at the drop
        bool linha;
    } casos[] = {
        {100, 0, true}, {100, 5, true}, {50, 5, true},    {200, 5, true},
        {400, 6, true}, {25, 6, true},  {100, 12, false}, {200, 14, false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(testing::Message() << caso.zoom << " % " << caso.fora << " px");
        v.SetZoom(caso.zoom);
        v.centerOn(200, 150);
        // Converts screen pixels to drawing units so that reach is tested as the hand feels it: 5
        // pixels are 10 units at 50 % and 2.5 at 200 %, and 6 pixels at 25 % are 24 units, well
        // outside the 14 unit join.
        const double f = caso.fora * 100 / caso.zoom;
        const std::size_t n = ligadas.size();
        Arrastar({107 + f, 107}, {307 + f, 207});
        if (!caso.linha) {
            EXPECT_EQ(ligadas.size(), n);
            // A press too far from the point to start a line can still grab the join and move it,
            // so it is put back for the next case.
            a->SetLimites({100, 100, 14, 14});
            continue;
        }
        ASSERT_EQ(ligadas.size(), n + 1);
        EXPECT_EQ(a->Limites().topLeft(), QPointF(100, 100)) << "the control did not move";
        EXPECT_EQ(ligadas.back()->ControleAncorado(ExtremoOrigem), a);
        EXPECT_EQ(ligadas.back()->ControleAncorado(ExtremoDestino), e);
        // Removed so that no earlier line lies under the next press or stays anchored at the
        // points.
        d.Remover(ligadas.back());
    }
    v.SetZoom(100);
    // Dropped between a refused point and an accepted one, nearer the refused one.
    Arrastar({107, 107}, {307, 112});
    ASSERT_FALSE(ligadas.empty());
    EXPECT_EQ(ligadas.back()->ControleAncorado(ExtremoDestino), c);
    // Near a refused point only: no line.
    const std::size_t n = ligadas.size();
    // At y 100 the refused point is 7 units away and the next one 19, out of reach. Unlike a drop
    // in the open, this leaves no line with a free end.
    Arrastar({107, 107}, {307, 100});
    EXPECT_EQ(ligadas.size(), n);
    EXPECT_TRUE(b->Ponto(0)->Ancoradas().empty());
}

// Each edit of the view asks the window once, as it begins and before the drawing changes: refused,
// the drawing stays as it was (no half line, no moved control, nothing reported); granted, the
// same edit is done. A click only selects and asks nothing.
TEST(VistaAlterar, EachEditAsksOnceAndARefusalChangesNothing) {
    // One edit as the table below runs it. The gesture receives the view and the drawing as
    // arguments because a new pair is built for each run.
    struct Gesto {
        const char* nome;
        std::function<void(VistaTeste&, Desenho&)> fazer;
        // The window's answers, in turn, when it refuses; the edit asks for each. When it grants
        // every ask, an in-place text edit asks twice: as it begins and as it ends.
        std::vector<bool> recusa;
        std::size_t pedidosConcedidos = 1;
    };
    const auto mouse = [](VistaDesenho& v, QEvent::Type t, QPointF p, Qt::MouseButtons botoes) {
        const QPoint pos = v.ParaVista(p);
        QMouseEvent e(t, QPointF(pos), QPointF(v.viewport()->mapToGlobal(pos)),
                      t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botoes, Qt::NoModifier);
        QApplication::sendEvent(v.viewport(), &e);
    };
    // Moves in small steps: each one is a mouse move event, as a hand gives them.
    const auto arrastar = [&](VistaDesenho& v, QPointF de, QPointF para) {
        mouse(v, QEvent::MouseButtonPress, de, Qt::LeftButton);
        // Starting at 1 puts the eighth step exactly on the end point. Eight moves in one drag
        // would expose an edit that asks on each move instead of once.
        for (int i = 1; i <= 8; ++i)
            mouse(v, QEvent::MouseMove, de + (para - de) * i / 8, Qt::LeftButton);
        mouse(v, QEvent::MouseButtonRelease, para, Qt::NoButton);
    };
    const auto tecla = [](VistaDesenho& v, int t, Qt::KeyboardModifiers m = {}) {
        QKeyEvent e(QEvent::KeyPress, t, m);
        QApplication::sendEvent(&v, &e);
    };
    // The fixture: a join (its link point at (107, 107)) and a selected block with its handles.
    const auto bloco = [](Desenho& d) { return static_cast<Bloco*>(d.ControleIndice(1)); };
    const Gesto gestos[] = {
        {"drag a control",
         [&](VistaTeste& v, Desenho&) {
             arrastar(v, {102, 102}, {200, 240});
         },
         {false}},
        {"stretch a handle",
         [&](VistaTeste& v, Desenho&) {
             // The press is on the selected block's bottom-right corner, since it spans (300, 100)
             // to (400, 200). Selection is what gives it handles there.
             arrastar(v, {400, 200}, {460, 260});
         },
         {false}},
        {"draw a line from a link point",
         [&](VistaTeste& v, Desenho&) {
             v.SetClasseLinhaConexao(QStringLiteral("Linha"));
             arrastar(v, {107, 107}, {200, 400});
         },
         {false}},
        {"insert a control",
         [&](VistaTeste& v, Desenho&) {
             v.IniciarInsercao(std::make_unique<Bloco>());
             arrastar(v, {600, 600}, {600, 600});
         },
         {false}},
        {"insert a line",
         [&](VistaTeste& v, Desenho&) {
             v.IniciarInsercao(std::make_unique<Linha>());
             arrastar(v, {600, 600}, {700, 650});
         },
         {false}},
        {"edit a text in place",
         [&](VistaTeste& v, Desenho& d) {
             v.EditarTexto(bloco(d));
             // When the first request is refused no editor opens, so the gesture stops here and
             // the second request is not made.
             if (auto* ed = v.viewport()->findChild<QPlainTextEdit*>(); ed && v.EditandoTexto()) {
                 ed->setPlainText(QStringLiteral("novo"));
                 v.TerminarEdicao(true);
             }
         },
         {false},
         2},
        // Allowed as it began, refused as it ends: a build began meanwhile.
        {"a text edit refused as it ends",
         [&](VistaTeste& v, Desenho& d) {
             v.EditarTexto(bloco(d));
             ASSERT_TRUE(v.EditandoTexto());
             v.viewport()->findChild<QPlainTextEdit*>()->setPlainText(QStringLiteral("novo"));
             v.TerminarEdicao(true);
         },
         {true, false},
         2},
        {"Delete", [&](VistaTeste& v, Desenho&) { tecla(v, Qt::Key_Delete); }, {false}},
        {"Ctrl+X", [&](VistaTeste& v, Desenho&) { tecla(v, Qt::Key_X, Qt::ControlModifier); }, {false}},
        {"Ctrl+V",
         [&](VistaTeste& v, Desenho&) {
             // Copying relies on the block the setup selected and asks nothing; the single request
             // expected here belongs to the paste.
             ASSERT_TRUE(v.CopiarSelecao());
             tecla(v, Qt::Key_V, Qt::ControlModifier);
         },
         {false}},
        {"Ctrl+Right",
         [&](VistaTeste& v, Desenho&) { tecla(v, Qt::Key_Right, Qt::ControlModifier); },
         {false}},
    };
    // Each gesture runs refused and then granted, on a fresh drawing and view, so nothing one run
    // changed can hide or cause a difference in the next.
    for (const Gesto& g : gestos)
        for (const bool conceder : {false, true}) {
            SCOPED_TRACE(std::string(g.nome) + (conceder ? ", granted" : ", refused"));
            Desenho d;
            VistaTeste v{&d};
            v.resize(800, 600);
            v.Cena()->setSceneRect(-100, -100, 2000, 2000);
            v.show();
            // The order of these two adds matters: the gestures look the block up at index 1. They
            // also come before the hooks and the snapshot, so the setup itself is not counted as
            // an edit.
            d.Adicionar(std::make_unique<JuncaoLinha>())->SetLimites({100, 100, 14, 14});
            d.Adicionar(std::make_unique<Bloco>())->SetLimites({300, 100, 100, 100});
            d.Selecionar(bloco(d));
            int modificacoes = 0, inseridos = 0;
            d.ganchos.modificado = [&] { ++modificacoes; };
            d.ganchos.inserido = [&](Controle*) { ++inseridos; };
            const std::vector<bool> respostas =
                conceder ? std::vector<bool>(g.pedidosConcedidos, true) : g.recusa;
            std::size_t pedidos = 0;
            // Returning the drawing grants the edit and null refuses it. Requests beyond the
            // planned answers are refused but still counted, so an edit that asks too often fails
            // the comparison of counts.
            v.ganchos.alterar = [&]() -> Desenho* {
                const bool sim = pedidos < respostas.size() && respostas[pedidos];
                ++pedidos;
                return sim ? &d : nullptr;
            };
            // The text form serves as a snapshot of the drawing, which catches changes no hook
            // reports.
            const QByteArray antes = d.ParaTexto();
            g.fazer(v, d);
            EXPECT_EQ(pedidos, respostas.size()) << "asked once as each edit began";
            if (conceder) {
                EXPECT_NE(d.ParaTexto(), antes);
                // Some edits report an insertion and others a modification, so either one is
                // enough.
                EXPECT_GE(modificacoes + inseridos, 1);
                continue;
            }
            EXPECT_EQ(d.ParaTexto(), antes);
            EXPECT_EQ(modificacoes, 0);
            EXPECT_EQ(inseridos, 0);
            EXPECT_FALSE(v.Inserindo()) << "a refused insertion ends";
            EXPECT_FALSE(v.EditandoTexto());
        }
}

// A click selects without asking: only a drag far enough to move is an edit.
TEST_F(Vista, AClickSelectsWithoutAsking) {
    auto* a = Juncao({100, 100, 14, 14});
    int pedidos = 0;
    v.ganchos.alterar = [&]() -> Desenho* {
        ++pedidos;
        return nullptr;
    };
    // One unit in each direction is too short to count as a drag, so the gesture remains a click.
    Arrastar({102, 102}, {103, 103});
    EXPECT_TRUE(a->Selecionado());
    EXPECT_EQ(a->Limites().topLeft(), QPointF(100, 100));
    EXPECT_EQ(pedidos, 0);
    // The hook refuses, so the join stays in place although the pointer travels 98 units each way.
    Arrastar({102, 102}, {200, 200});
    EXPECT_EQ(pedidos, 1) << "once for the whole drag";
    EXPECT_EQ(a->Limites().topLeft(), QPointF(100, 100));
}

// The view hands its drawing out const; selecting, which asks nothing, goes through the view, and
// only a control of its own drawing is selected, never a namesake from another.
TEST_F(Vista, SelectionGoesThroughTheViewWhichHandsItsDrawingOutConst) {
    // Checked at compile time: callers get a pointer to const and cannot edit the drawing through
    // it.
    static_assert(std::is_same_v<decltype(v.Modelo()), const Desenho*>);
    auto* a = Juncao({100, 100, 14, 14});
    auto* b = Juncao({300, 100, 14, 14});
    Desenho outro;
    auto* homonimo = outro.Adicionar(std::make_unique<JuncaoLinha>());
    // Makes sure the test means something: both joins carry the same name, so a view that looked
    // controls up by name alone would select its own one below.
    ASSERT_EQ(homonimo->Nome(), a->Nome());
    // A baseline, since building the joins may already have raised the counter.
    const int modificacoesAntes = modificacoes;
    int pedidos = 0;
    v.ganchos.alterar = [&]() -> Desenho* {
        ++pedidos;
        return nullptr;
    };
    v.Selecionar(homonimo);
    EXPECT_EQ(d.NumSelecionados(), 0);
    v.Selecionar(v.Modelo()->ControleIndice(0));
    EXPECT_TRUE(a->Selecionado());
    v.SelecionarTudo();
    EXPECT_TRUE(a->Selecionado() && b->Selecionado());
    v.Selecionar(b, false);
    EXPECT_FALSE(b->Selecionado());
    v.DesselecionarTudo();
    EXPECT_EQ(d.NumSelecionados(), 0);
    EXPECT_EQ(pedidos, 0);
    EXPECT_EQ(modificacoes, modificacoesAntes) << "selection modifies no document";
}

// A view to look at: a press picks the control under it alone, a modifier adds nothing.
TEST_F(Vista, ASingleSelectionViewSelectsTheClickedControlAlone) {
    auto* a = Juncao({100, 100, 14, 14});
    auto* b = Juncao({300, 100, 14, 14});
    v.SetSelecaoUnica(true);
    // Selecting through the drawing puts both joins in the selection first, so the click has to
    // drop one of them.
    d.SelecionarTudo();
    Mouse(QEvent::MouseButtonPress, {107, 107}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {107, 107}, Qt::NoButton);
    EXPECT_EQ(d.Selecionados(), std::vector<Controle*>{a});
    // With Ctrl held the click must still replace the selection instead of adding to it.
    Mouse(QEvent::MouseButtonPress, {307, 107}, Qt::LeftButton, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, {307, 107}, Qt::NoButton, Qt::ControlModifier);
    EXPECT_EQ(d.Selecionados(), std::vector<Controle*>{b});
}

// The same corner is dragged twice, first with its handles shown and then with them hidden, to
// tell a stretch from a move.
TEST_F(Vista, StretchHandlesResizeUnlessHidden) {
    auto* b = d.Adicionar(std::make_unique<Bloco>());
    b->SetLimites({100, 100, 100, 100});
    b->SetTamanhoMinimo(80, 80);
    d.Selecionar(b);
    std::vector<Controle*> redim;
    v.ganchos.depoisRedimensionar = [&](Controle* c) { redim.push_back(c); };
    // The drag of (60, -50) makes the width 160 and would make the height 50, but the minimum of
    // 80 stops it.
    Arrastar({200, 200}, {260, 150}); // bottom-right handle
    EXPECT_EQ(b->Limites(), QRectF(100, 100, 160, 80)) << "the minimum height holds";
    EXPECT_EQ(redim, std::vector<Controle*>{b});
    b->SetAlcasOcultas(true);
    // (260, 180) is the new bottom-right corner. The drag moves the block by (40, 40), so its
    // origin goes from 100 to 140 on both axes and the size stays.
    Arrastar({260, 180}, {300, 220}); // now a move, not a stretch
    EXPECT_EQ(b->Limites().size(), QSizeF(160, 80));
    EXPECT_EQ(b->Limites().topLeft(), QPointF(140, 140));
}

// Goes through copy, paste and cut in turn, with the pasted control becoming the selection the cut
// acts on.
TEST_F(Vista, ClipboardCarriesTheTextForm) {
    auto* a = Juncao({100, 100, 14, 14});
    d.Selecionar(a);
    v.CopiarSelecao();
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->hasFormat(VistaDesenho::TipoMime));
    ASSERT_TRUE(v.Colar());
    ASSERT_EQ(d.NumControles(), 2);
    EXPECT_EQ(inseridos, std::vector<Controle*>{d.ControleIndice(1)});
    // A paste is shifted by 16 units each way so that it does not hide the original.
    EXPECT_EQ(d.ControleIndice(1)->Limites().topLeft(), QPointF(116, 116));
    EXPECT_TRUE(d.ControleIndice(1)->Selecionado());
    EXPECT_FALSE(a->Selecionado());
    // The paste took over the selection, so the cut removes the copy and leaves the original.
    Tecla(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(d.NumControles(), 1);
}

TEST_F(Vista, ZoomHooksAndOutput) {
    auto* a = Juncao({100, 100, 14, 14});
    v.SetZoom(200);
    EXPECT_EQ(v.Zoom(), 200);
    EXPECT_DOUBLE_EQ(v.transform().m11(), 2.0);
    v.AjustarTudo();
    // The 14 unit join is the whole drawing, so fitting it to an 800 by 600 view needs far more
    // than 200 %.
    EXPECT_GT(v.Zoom(), 200);
    v.SetZoom(100);
    Controle* clicado = nullptr;
    v.ganchos.duploClique = [&](Controle* c) { clicado = c; };
    Mouse(QEvent::MouseButtonDblClick, {107, 107}, Qt::LeftButton);
    EXPECT_EQ(clicado, a);
    int antes = 0, depois = 0;
    v.Cena()->ganchosPintura.antesPintar = [&](QPainter*, const QRectF&) { ++antes; };
    v.Cena()->ganchosPintura.depoisPintar = [&](QPainter*, const QRectF&) { ++depois; };
    const QImage img = v.Cena()->RenderizarImagem();
    // The 14 unit control plus a margin of 8 on each side gives 30 pixels at scale 1.
    EXPECT_EQ(img.size(), QSize(30, 30));
    // Checked before printing, which paints the scene again; one rendering calls each hook once.
    EXPECT_EQ(antes, 1);
    EXPECT_EQ(depois, 1);
    const QString pdf = QString::fromUtf8(::testing::TempDir().c_str()) + "/desenho.pdf";
    // Output to a PDF file needs no printer on the machine that runs the test.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pdf);
    EXPECT_TRUE(v.Cena()->Imprimir(&impressora));
    EXPECT_GT(QFile(pdf).size(), 0);
}

namespace {
// A rough measure of how much ink a rendering holds: pixels whose grey value is below half of the
// scale. Two renderings at the same scale can be compared by it without matching pixel by pixel.
int PixelsEscuros(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += qGray(img.pixel(x, y)) < 128;
    return n;
}
} // namespace

// A printer has another resolution than the screen: its page shows the texts as the screen does,
// not as huge glyphs.
TEST_F(Vista, APageOfAnotherResolutionShowsTheTextsAsTheScreenDoes) {
    auto* b = d.Adicionar(std::make_unique<Bloco>());
    b->SetLimites({0, 0, 160, 24});
    b->SetTextoCelula(0, QStringLiteral("Caldeira 1"));
    // An image stands in for the printed page: it declares a high resolution through its dots per
    // metre. Text sized from that resolution instead of the drawing's scale would come out much
    // larger and darken far more pixels.
    QImage pagina(1160, 800, QImage::Format_ARGB32);
    pagina.setDotsPerMeterX(47244); // 1200 dpi
    pagina.setDotsPerMeterY(47244);
    pagina.fill(Qt::white);
    ASSERT_TRUE(v.Cena()->Imprimir(&pagina));
    // The 160 unit block with 8 units of margin on each side makes 176 units across 1160 pixels,
    // about 6.59 pixels a unit. The screen rendering uses the same scale so that the counts are
    // comparable.
    const double escala = 1160.0 / 176; // the drawing and its margin across the page
    const QImage tela = v.Cena()->RenderizarImagem(escala);
    const int impresso = PixelsEscuros(pagina), visto = PixelsEscuros(tela);
    // Guards against two blank images, which would otherwise agree with each other.
    EXPECT_GT(visto, 0);
    EXPECT_NEAR(impresso, visto, visto * 0.25) << impresso << " against " << visto;
}

// Puts a block at each extreme corner of the allowed coordinates, so that fitting, zooming in and
// rendering all meet their limits in one drawing.
TEST_F(Vista, ADrawingAtTheLimitsStaysWithinTheZoomRangeAndTheLargestImage) {
    const double m = LimiteCoordenada;
    d.Adicionar(std::make_unique<Bloco>())->SetLimites({-m, -m, 10, 10});
    d.Adicionar(std::make_unique<Bloco>())->SetLimites({m - 10, m - 10, 10, 10});
    v.AjustarTudo();
    // Fitting the whole drawing would need a smaller zoom than permitted, so the result is held at
    // the minimum, and the transform must agree with the reported value.
    EXPECT_EQ(v.Zoom(), VistaDesenho::ZoomMinimo);
    EXPECT_DOUBLE_EQ(v.transform().m11(), VistaDesenho::ZoomMinimo / 100.0);
    // A rectangle this small would ask for an enormous zoom. It is held at the maximum, and the
    // view must still be centred on the rectangle, within one unit.
    v.AproximarRetangulo({10, 10, 1e-9, 1e-9});
    EXPECT_EQ(v.Zoom(), VistaDesenho::ZoomMaximo);
    EXPECT_DOUBLE_EQ(v.transform().m11(), VistaDesenho::ZoomMaximo / 100.0);
    const QPointF centro = v.ParaDesenho(v.viewport()->rect().center());
    EXPECT_NEAR(centro.x(), 10, 1);
    EXPECT_NEAR(centro.y(), 10, 1);

    EXPECT_TRUE(v.Cena()->RenderizarImagem().isNull()) << "2,000,016 pixels wide";
    // A scale whose size in pixels fits no integer must give a null image too, instead of an
    // overflowed size.
    EXPECT_TRUE(v.Cena()->RenderizarImagem(1e300).isNull());
    // 2,000,016 units at this scale are 2000.016 pixels, which becomes 2000 a side.
    const QImage img = v.Cena()->RenderizarImagem(0.001);
    EXPECT_EQ(img.size(), QSize(2000, 2000));
}

TEST_F(Vista, PageLinesTooCloseToSeeAreNotDrawn) {
    // The grid is hidden so that a dark pixel could come only from the page lines.
    d.GradeDesenho().visivel = false;
    // Pages of half a unit put lines closer than one pixel at 100 %; if drawn, they would cover
    // the white background that the three sampled pixels must show.
    d.PaginaDesenho() = {true, 0.5, 0.5};
    const QImage tela = v.viewport()->grab().toImage();
    for (const QPoint p : {tela.rect().topLeft(), tela.rect().center(), tela.rect().bottomRight()})
        EXPECT_EQ(tela.pixelColor(p), QColor(Qt::white)) << p.x() << "," << p.y();
    d.PaginaDesenho() = {true, 1e-9, 1e-9}; // a grid of lines this fine would never finish
    // Here it matters that the painting returns at all, so the picture's contents are not
    // examined.
    EXPECT_FALSE(v.viewport()->grab().isNull());
}

TEST_F(Vista, InPlaceTextEditing) {
    auto* b = d.Adicionar(std::make_unique<Bloco>());
    v.EditarTexto(b);
    ASSERT_TRUE(v.EditandoTexto());
    // Ending with false throws the edit away, so the block's text stays empty.
    v.TerminarEdicao(false);
    EXPECT_EQ(b->TextoCelula(0), QString());
    // Delivers pending deferred deletions. A finished editor still waiting for its deletion would
    // remain a child of the viewport, and the search below could find it instead of the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    v.EditarTexto(b);
    auto* ed = v.viewport()->findChild<QPlainTextEdit*>();
    ASSERT_TRUE(ed);
    ed->setPlainText(QStringLiteral("Olá"));
    // Return pressed in the editor ends the edit and keeps the text, as ending it with true does.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(ed, &enter);
    EXPECT_FALSE(v.EditandoTexto());
    EXPECT_EQ(b->TextoCelula(0), QStringLiteral("Olá"));
}

// Shows where the window may step in: a key hook can consume the key, a drag hook decides on
// acceptance, and the menu, move and drop hooks are told the control or the position in the
// drawing.
TEST_F(Vista, WindowHooksHearKeysMenusMovesAndDrops) {
    auto* a = Juncao({100, 100, 14, 14});
    d.Selecionar(a);
    std::vector<int> teclas;
    v.ganchos.tecla = [&](QKeyEvent* e) {
        teclas.push_back(e->key());
        return e->key() == Qt::Key_Delete; // the window deletes by itself
    };
    Tecla(Qt::Key_Delete);
    EXPECT_EQ(d.NumControles(), 1) << "a consumed key does nothing more";
    // The hook returns false for this key, so the view carries on and nudges the join one unit to
    // the right, from 100 to 101.
    Tecla(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(teclas, (std::vector<int>{Qt::Key_Delete, Qt::Key_Right}));
    EXPECT_EQ(a->Limites().left(), 101);

    // The flag tells a call made with no control from no call at all.
    std::pair<Controle*, bool> menu{nullptr, false};
    v.ganchos.menuContexto = [&](Controle* c, QPoint) { menu = {c, true}; };
    const QPoint local = v.ParaVista({104, 104});
    QContextMenuEvent cm(QContextMenuEvent::Mouse, local, v.viewport()->mapToGlobal(local));
    QApplication::sendEvent(v.viewport(), &cm);
    EXPECT_EQ(menu, std::make_pair(static_cast<Controle*>(a), true));

    QPointF movido;
    v.ganchos.movimentoMouse = [&](QPointF p, QPoint) { movido = p; };
    // Sent with no button held: the hook hears plain pointer movement, not just drags.
    Mouse(QEvent::MouseMove, {400, 300}, Qt::NoButton);
    EXPECT_EQ(movido, QPointF(400, 300));

    QMimeData dados;
    dados.setText("Soma");
    // The hook captures this by reference, so the same hook refuses the first drag event and
    // accepts the second.
    bool aceitar = false;
    v.ganchos.aceitarArraste = [&](QDragMoveEvent* e) { return aceitar && e->mimeData()->text() == "Soma"; };
    QPointF solto(-1, -1);
    v.ganchos.soltar = [&](QDropEvent*, QPointF p) { solto = p; };
    QDragMoveEvent recusado(v.ParaVista({50, 60}), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    v.dragMoveEvent(&recusado);
    EXPECT_FALSE(recusado.isAccepted());
    aceitar = true;
    QDragMoveEvent aceito(v.ParaVista({50, 60}), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    v.dragMoveEvent(&aceito);
    EXPECT_TRUE(aceito.isAccepted());
    // The event carries viewport pixels; the hook must receive the position converted back to the
    // drawing, (50, 60).
    QDropEvent soltar(QPointF(v.ParaVista({50, 60})), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    v.dropEvent(&soltar);
    EXPECT_EQ(solto, QPointF(50, 60));
}

// Depends on the substitute fonts being installed where the test runs.
TEST_F(Vista, FontsTheDrawingsNameAreDrawnWithMetricCompatibleOnes) {
    const std::pair<const char*, const char*> casos[] = {{"Calibri", "Carlito"},
                                                         {"Segoe UI", "DejaVu Sans"},
                                                         {"Tahoma", "DejaVu Sans"},
                                                         {"Courier New", "Liberation Mono"},
                                                         {"Arial", "Liberation Sans"}};
    for (const auto& [nome, instalada] : casos) {
        Fonte f;
        f.nome = QString::fromLatin1(nome);
        // QFontInfo reports the family actually used for drawing, whereas the font object would
        // merely repeat the family asked for.
        EXPECT_EQ(QFontInfo(FonteQt(f)).family(), QString::fromLatin1(instalada)) << nome;
    }
}

} // namespace
