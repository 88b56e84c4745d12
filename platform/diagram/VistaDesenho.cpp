/*
 * Shows a drawing and turns mouse, keyboard, clipboard and drop events into selections and
 * changes. A left press ends any text edit and picks a mode, moves act on that mode, and the
 * release finishes it. Selecting is free, but a change first asks PedirAlteracao, which may
 * refuse; move and stretch drags ask only once the mouse has gone far enough. With the fixed layer
 * on, the scene is kept as an image and a repaint of the foreground alone is painted over it.
 */
#include "diagram/VistaDesenho.h"

#include "diagram/LeitorJson.h"

#include "diagram/Bloco.h"
#include "diagram/Grupo.h"
#include "diagram/Linha.h"
#include "diagram/RegistroClasses.h"

#include "EditTexto.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace dgr {

namespace {
constexpr double DeslocamentoColar = 16;

// Block handles in painting order: corners and edge middles, the centre left out.
QPointF FracaoAlca(int i) {
    // AlcaEm finds an index in this table and Esticar looks it up again, so both must use the same
    // order. Index 3 is (0.5, 0), the middle of the top edge. A fraction of 0.5 tells Esticar to
    // leave that axis alone.
    static const QPointF f[8] = {{0, 0}, {0, 0.5}, {0, 1}, {0.5, 0}, {0.5, 1}, {1, 0}, {1, 0.5}, {1, 1}};
    return f[i];
}

// The selected controls that move: outermost selected, movable.
std::vector<Controle*> RaizesSelecionadas(Desenho& d) {
    std::vector<Controle*> r;
    for (Controle* c : d.Selecionados()) {
        bool dentro = false;
        // Climbs through every level of groups. A control inside a selected group is left out,
        // since moving the group and the member would shift the member twice.
        for (Grupo* g = c->GrupoMestre(); g && !dentro; g = g->GrupoMestre())
            dentro = g->Selecionado();
        if (!dentro && !c->Restrito(SemMover))
            r.push_back(c);
    }
    return r;
}
} // namespace

VistaDesenho::VistaDesenho(QWidget* pai) : QGraphicsView(pai), proprio_(std::make_unique<Desenho>()) {
    desenho_ = proprio_.get();
    Iniciar();
}

// The drawing is borrowed here and must outlive the view, while the other constructor makes one
// that the view owns.
VistaDesenho::VistaDesenho(Desenho* desenho, QWidget* pai) : QGraphicsView(pai), desenho_(desenho) {
    Iniciar();
}

VistaDesenho::~VistaDesenho() {
    // The editor is freed later, with the viewport it belongs to. Taking off the filter keeps its
    // last events from reaching a view that is already half destroyed.
    if (editor_)
        editor_->removeEventFilter(this);
    // The scene is a member and dies before the QGraphicsView base does, so it is detached first.
    setScene(nullptr);
}

void VistaDesenho::Iniciar() {
    cena_ = std::make_unique<CenaDesenho>(desenho_);
    setScene(cena_.get());
    setRenderHint(QPainter::Antialiasing);
    setViewportUpdateMode(QGraphicsView::FullViewportUpdate);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTransformationAnchor(QGraphicsView::AnchorViewCenter);
    // Moves with no button held must arrive too, for ganchos.movimentoMouse.
    setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
}

void VistaDesenho::showEvent(QShowEvent* e) {
    // Shown, the view centres on the middle of the drawing: a drawing wider than the window would
    // start cut at its left edge.
    QGraphicsView::showEvent(e);
    // Only the first showing resets the scroll bars; hiding and showing again keeps the place the
    // user scrolled to.
    if (mostrada_)
        return;
    mostrada_ = true;
    horizontalScrollBar()->setValue(horizontalScrollBar()->minimum());
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
}

void VistaDesenho::SetCamadaFixa(bool ligada) {
    camadaFixa_ = ligada;
    // A null image forces the next paint to render a new one, so nothing from before the switch is
    // reused.
    camada_ = QPixmap();
    regiaoPrimeiroPlano_ = QRegion();
    viewport()->update();
}

void VistaDesenho::AtualizarPrimeiroPlano(const QRegion& regiao) {
    if (regiao.isEmpty())
        return;
    // Adds up the areas asked for through this method. paintEvent takes the short way only if its
    // whole region lies within this sum.
    if (camadaFixa_)
        regiaoPrimeiroPlano_ += regiao;
    viewport()->update(regiao);
}

VistaDesenho::EstadoCamada VistaDesenho::EstadoAtual() const {
    // The viewport transform holds the zoom and the scroll position.
    return {cena_->Versao(), viewportTransform(), viewport()->size(), viewport()->devicePixelRatioF()};
}

void VistaDesenho::RenderizarCamada() {
    const double razao = viewport()->devicePixelRatioF();
    const QSize tamanho = viewport()->size();
    // The image is sized in device pixels: a viewport of 800 by 600 at ratio 1.5 needs 1200 by
    // 900. It is allocated again only when the size or the ratio changes.
    if (camada_.size() != tamanho * razao || camada_.devicePixelRatioF() != razao) {
        camada_ = QPixmap(tamanho * razao);
        camada_.setDevicePixelRatio(razao);
    }
    camada_.fill(viewport()->palette().color(viewport()->backgroundRole()));
    QPainter p(&camada_);
    p.setRenderHints(renderHints());
    // render() also calls drawForeground, and this flag makes that call paint nothing.
    renderizandoCamada_ = true;
    render(&p, QRectF(QPointF(0, 0), QSizeF(tamanho)), QRect(QPoint(0, 0), tamanho), Qt::IgnoreAspectRatio);
    renderizandoCamada_ = false;
    // Records what the image shows, so that a later change of scene version, zoom, scroll, size or
    // pixel ratio makes it stale.
    estadoCamada_ = EstadoAtual();
}

void VistaDesenho::paintEvent(QPaintEvent* e) {
    if (!camadaFixa_) {
        QGraphicsView::paintEvent(e);
        return;
    }
    // Only a repaint that was asked for the foreground alone, over a drawing still as kept, is
    // painted over the kept image; any other renders the image anew first.
    const bool soFrente =
        !camada_.isNull() && (e->region() - regiaoPrimeiroPlano_).isEmpty() && EstadoAtual() == estadoCamada_;
    // Each request counts for one paint; if it were kept, a later ordinary repaint of the same
    // area would pass for a foreground one.
    regiaoPrimeiroPlano_ = QRegion();
    if (!soFrente)
        RenderizarCamada();
    // The painter keeps to the region already; the image is laid over its rectangles alone.
    QPainter p(viewport());
    const double razao = camada_.devicePixelRatioF();
    // Source rectangles are in device pixels: at ratio 2, the area at (10, 20) of size 30 by 40 is
    // copied from (20, 40) with size 60 by 80.
    for (const QRect& r : e->region())
        p.drawPixmap(QRectF(r), camada_, QRectF(QPointF(r.topLeft()) * razao, QSizeF(r.size()) * razao));
    p.setRenderHints(renderHints());
    p.setTransform(viewportTransform());
    QGraphicsView::drawForeground(&p, mapToScene(e->region().boundingRect()).boundingRect());
}

void VistaDesenho::drawForeground(QPainter* p, const QRectF& r) {
    // The kept image holds no foreground: it is painted over the image.
    if (!renderizandoCamada_)
        QGraphicsView::drawForeground(p, r);
}

void VistaDesenho::Selecionar(const Controle* c, bool sim) {
    if (Controle* m = desenho_->Alteravel(c))
        desenho_->Selecionar(m, sim);
}

void VistaDesenho::SelecionarTudo() {
    desenho_->SelecionarTudo();
}

void VistaDesenho::DesselecionarTudo() {
    desenho_->DesselecionarTudo();
}

// The view owns the prototype until a press places it or CancelarInsercao drops it. Passing null
// just brings back the arrow cursor.
void VistaDesenho::IniciarInsercao(std::unique_ptr<Controle> prototipo) {
    prototipo_ = std::move(prototipo);
    viewport()->setCursor(prototipo_ ? Qt::CrossCursor : Qt::ArrowCursor);
}

void VistaDesenho::CancelarInsercao() {
    prototipo_.reset();
    // Clearing the mode matters when a line is being dragged out: the release would otherwise try
    // to insert a prototype that is gone.
    if (modo_ == Modo::Inserindo)
        modo_ = Modo::Nada;
    viewport()->setCursor(Qt::ArrowCursor);
}

void VistaDesenho::SetZoom(int percent) {
    // Values outside the limits are clamped, and the hook hears the zoom really applied. A zoom of
    // 150 gives a scale of 1.5.
    zoom_ = std::clamp(percent, ZoomMinimo, ZoomMaximo);
    setTransform(QTransform::fromScale(zoom_ / 100.0, zoom_ / 100.0));
    if (ganchos.zoomAlterado)
        ganchos.zoomAlterado(zoom_);
}

void VistaDesenho::AproximarRetangulo(const QRectF& r) {
    if (r.isEmpty())
        return;
    fitInView(r, Qt::KeepAspectRatio);
    // A tiny or vast rectangle would ask for a scale no zoom (nor int) can hold.
    const double percent = transform().m11() * 100;
    if (percent >= ZoomMinimo && percent <= ZoomMaximo) {
        // Only the number kept and reported is rounded; the view keeps the exact fit. A scale of
        // 0.834 stays as it is while zoom_ becomes 83.
        zoom_ = static_cast<int>(std::lround(percent));
        if (ganchos.zoomAlterado)
            ganchos.zoomAlterado(zoom_);
        return;
    }
    // SetZoom replaces the transform that fitInView chose, so the rectangle has to be centred
    // again.
    SetZoom(percent < ZoomMinimo ? ZoomMinimo : ZoomMaximo);
    centerOn(r.center());
}

void VistaDesenho::AfastarRetangulo(const QRectF& r) {
    centerOn(r.center());
}

void VistaDesenho::AjustarTudo() {
    // Leaves a margin of 8 drawing units on every side.
    AproximarRetangulo(desenho_->LimitesTotais().adjusted(-8, -8, 8, 8));
}

void VistaDesenho::IniciarArrasto() {
    setDragMode(QGraphicsView::ScrollHandDrag);
}

void VistaDesenho::CancelarArrasto() {
    setDragMode(QGraphicsView::NoDrag);
}

bool VistaDesenho::CopiarSelecao() {
    if (desenho_->NumSelecionados() == 0)
        return false;
    QByteArray texto;
    try {
        texto = desenho_->SelecaoParaTexto();
    } catch (const ErroTextoDesenho&) {
        return false; // nothing goes to the clipboard, and a cut deletes nothing
    }
    auto* dados = new QMimeData;
    // The same text goes out under the kit's own type, the one Colar looks for, and as plain text
    // for other programs. Latin-1 loses nothing because the text is pure ASCII. The clipboard
    // takes ownership of the object.
    dados->setData(QString::fromLatin1(TipoMime), texto);
    dados->setText(QString::fromLatin1(texto));
    QApplication::clipboard()->setMimeData(dados);
    return true;
}

// Asks the window for a drawing that may be changed. Without a hook that is the view's own; a null
// from the hook means refusal, and callers then change nothing.
Desenho* VistaDesenho::PedirAlteracao() {
    return ganchos.alterar ? ganchos.alterar() : desenho_;
}

void VistaDesenho::RecortarSelecao() {
    if (desenho_->NumSelecionados() == 0)
        return;
    Desenho* d = PedirAlteracao();
    // Permission comes before the copy, so a refused cut leaves the clipboard alone, and the
    // deletion waits for a copy that succeeded.
    if (d && CopiarSelecao())
        d->ApagarSelecao();
}

// Returns true only when at least one control was pasted; a clipboard without the kit's type, a
// refusal and unreadable text all give false.
bool VistaDesenho::Colar() {
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    if (!dados || !dados->hasFormat(QString::fromLatin1(TipoMime)))
        return false;
    // Taken before asking: the clipboard may change while the window tells the user why not.
    const QByteArray texto = dados->data(QString::fromLatin1(TipoMime));
    Desenho* d = PedirAlteracao();
    if (!d)
        return false;
    const std::vector<Controle*> raizes = d->ColarTexto(texto, {DeslocamentoColar, DeslocamentoColar});
    // The window hears of every pasted control as of one the user placed, members included.
    std::vector<Controle*> todos;
    for (Controle* c : raizes) {
        todos.push_back(c);
        if (auto* g = dynamic_cast<Grupo*>(c))
            g->TodosMembros(todos);
    }
    if (d->ganchos.inserido)
        for (Controle* c : todos)
            if (d->IndiceDe(c) >= 0) // the hook may have removed it
                d->ganchos.inserido(c);
    return !raizes.empty();
}

void VistaDesenho::EditarTexto(Bloco* b) {
    if (!b || b->Restrito(SemEditarTexto))
        return;
    // An edit already open is finished first. That, or the request after it, may run hooks that
    // remove the block, so it is looked up again before use.
    TerminarEdicao(true);
    if (!PedirAlteracao() || desenho_->IndiceDe(b) < 0)
        return;
    editado_ = b;
    editor_ = new widgets::EditTexto(viewport());
    editor_->setPlainText(b->TextoCelula(0));
    editor_->setGeometry(mapFromScene(b->Limites()).boundingRect().adjusted(0, 0, 1, 1));
    editor_->installEventFilter(this);
    editor_->show();
    editor_->setFocus();
    editor_->selectAll();
}

// Closes the editor and, when aceitar is true, stores its text in the block's first cell. With no
// editor open it does nothing, so callers need not check.
void VistaDesenho::TerminarEdicao(bool aceitar) {
    if (!editor_)
        return;
    QPlainTextEdit* ed = editor_;
    // Cleared before the editor is hidden: hiding takes the focus away, and a focus-out that still
    // found editor_ set would end the same edit twice.
    editor_ = nullptr;
    ed->removeEventFilter(this);
    Bloco* b = editado_;
    editado_ = nullptr;
    const QString texto = ed->toPlainText();
    ed->hide();
    // Deletion is put off because this can run from within an event of the editor itself, through
    // eventFilter.
    ed->deleteLater();
    // The text goes in only if the edit is still allowed as it ends: a build may have begun.
    if (aceitar && desenho_->IndiceDe(b) >= 0 && b->TextoCelula(0) != texto) {
        Desenho* d = PedirAlteracao();
        if (d && d->IndiceDe(b) >= 0) {
            b->SetTextoCelula(0, texto);
            d->NotificarModificacao();
        }
    }
    setFocus();
}

bool VistaDesenho::eventFilter(QObject* o, QEvent* e) {
    if (editor_ && o == editor_) {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape) {
                TerminarEdicao(false);
                return true;
            }
            // Enter accepts the text, while Shift+Enter passes through to the editor as a new
            // line. Returning true keeps the key from reaching the editor after it was closed.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
                !(k->modifiers() & Qt::ShiftModifier)) {
                TerminarEdicao(true);
                return true;
            }
        } else if (e->type() == QEvent::FocusOut) {
            // Clicking elsewhere accepts the text; the event itself still goes on to the editor.
            TerminarEdicao(true);
        }
    }
    return QGraphicsView::eventFilter(o, e);
}

// Finds the handle of a selected control within tolerance of a scene point, or gives {nullptr,
// -1}. The first match in selection order wins. For a line the index is that of its point; for
// other controls it is the index used by FracaoAlca. Groups have no handles here.
std::pair<Controle*, int> VistaDesenho::AlcaEm(QPointF p) const {
    const double tol = Tolerancia();
    for (Controle* c : desenho_->Selecionados()) {
        if (c->AlcasOcultas() || c->Restrito(SemRedimensionar) || dynamic_cast<Grupo*>(c))
            continue;
        if (auto* l = dynamic_cast<Linha*>(c)) {
            for (int i = 0; i < l->Pontos().size(); ++i)
                if (QLineF(l->Pontos()[i], p).length() <= tol)
                    return {c, i};
            continue;
        }
        const QRectF r = c->Limites();
        for (int i = 0; i < 8; ++i) {
            const QPointF f = FracaoAlca(i);
            // For bounds at (0, 0) of size 100 by 40, handle 6 has fractions (1, 0.5) and lies at
            // (100, 20).
            if (QLineF(QPointF(r.left() + r.width() * f.x(), r.top() + r.height() * f.y()), p).length() <=
                tol)
                return {c, i};
        }
    }
    return {nullptr, -1};
}

void VistaDesenho::Esticar(QPointF p) {
    const QPointF q = desenho_->AlinharNaGrade(p);
    if (auto* l = dynamic_cast<Linha*>(alvo_)) {
        // An end that is pulled comes off its link point first. Points in between leave both
        // anchors alone.
        if (alca_ == 0)
            l->Desancorar(ExtremoOrigem);
        if (alca_ == l->Pontos().size() - 1)
            l->Desancorar(ExtremoDestino);
        l->SetPonto(alca_, q);
        return;
    }
    auto* b = dynamic_cast<Bloco*>(alvo_);
    if (!b)
        return;
    const QPointF f = FracaoAlca(alca_);
    // Works from the bounds at the press, not the current ones, so nothing adds up from one move
    // to the next. An edge stops at the opposite one: with x from 10 to 50, pulling the left edge
    // to 70 gives min(70, 50) = 50 and width 0, and pulling back restores the width.
    double x0 = limitesIniciais_.left(), x1 = limitesIniciais_.right();
    double y0 = limitesIniciais_.top(), y1 = limitesIniciais_.bottom();
    if (f.x() == 0)
        x0 = std::min(q.x(), x1);
    if (f.x() == 1)
        x1 = std::max(q.x(), x0);
    if (f.y() == 0)
        y0 = std::min(q.y(), y1);
    if (f.y() == 1)
        y1 = std::max(q.y(), y0);
    b->SetLimites(QRectF(QPointF(x0, y0), QPointF(x1, y1)));
}

void VistaDesenho::mousePressEvent(QMouseEvent* e) {
    // Other buttons and scroll dragging are left to the base class and do not touch the current
    // mode.
    if (Arrastando() || e->button() != Qt::LeftButton) {
        QGraphicsView::mousePressEvent(e);
        return;
    }
    setFocus();
    TerminarEdicao(true);
    const QPointF p = mapToScene(e->pos());
    // A refused drag whose release went to the window's box is over.
    modo_ = Modo::Nada;
    alterando_ = nullptr;
    pressao_ = e->pos();
    if (prototipo_) {
        // Placing a control is a change from the press on, so permission is asked here and a
        // refusal ends the insertion.
        alterando_ = PedirAlteracao();
        if (!alterando_) {
            CancelarInsercao();
            return;
        }
        inicio_ = desenho_->AlinharAbaixoNaGrade(p);
        // A line waits for the release, which gives its far end. Anything else is placed at once,
        // and passing the start twice means that no far end was given.
        if (dynamic_cast<Linha*>(prototipo_.get()))
            modo_ = Modo::Inserindo;
        else
            InserirEm(alterando_, inicio_, inicio_);
        return;
    }
    Controle* c = desenho_->ControleNoPonto(p, Tolerancia());
    // Stretches and moves change the drawing once the drag goes far enough: a click only selects.
    if (auto [ctl, i] = AlcaEm(p); ctl) {
        modo_ = Modo::Esticando;
        alvo_ = ctl;
        alca_ = i;
        limitesIniciais_ = ctl->Limites();
        return;
    }
    if (!classeLinha_.isEmpty()) {
        if (PontoLigacao* pl = desenho_->PontoNoPonto(p, AlcancePonto())) {
            // A press on a link point begins a line, there as the view shows it from now on.
            std::unique_ptr<Controle> novo = RegistroClasses::Instancia().Criar(classeLinha_);
            // An unknown class gives null and a class that is not a line fails the cast; either
            // way the press goes on to select as usual.
            if (dynamic_cast<Linha*>(novo.get())) {
                alterando_ = PedirAlteracao();
                if (!alterando_) {
                    // The rest of this drag is ignored, so one press asks only once.
                    modo_ = Modo::Recusado;
                    return;
                }
                // At the point before it joins the drawing: its default points would reach past
                // the scene's corner for a moment, and the scene, which never shrinks, would move
                // the whole view under the mouse.
                auto linha = std::unique_ptr<Linha>(static_cast<Linha*>(novo.release()));
                QVector<QPointF> pts = linha->Pontos();
                std::fill(pts.begin(), pts.end(), pl->PosicaoDesenho());
                linha->SetPontos(pts);
                linhaNova_ = alterando_->Adicionar(std::move(linha));
                linhaNova_->Ancorar(ExtremoOrigem, pl);
                pontoInicial_ = pl;
                modo_ = Modo::Linha;
                return;
            }
        }
    }
    const bool alternar = !selecaoUnica_ && (e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier));
    if (c) {
        Controle* r = c->Raiz();
        // With Ctrl or Shift the press toggles the control. A plain press on a control already
        // selected keeps the whole selection, so that all of it can be dragged together.
        if (alternar) {
            desenho_->Selecionar(r, !r->Selecionado());
        } else if (!r->Selecionado() || selecaoUnica_) {
            desenho_->DesselecionarTudo();
            desenho_->Selecionar(r);
        }
        movendo_ = RaizesSelecionadas(*desenho_);
        // A press that has just deselected the control starts no move.
        if (r->Selecionado() && !movendo_.empty()) {
            modo_ = Modo::Movendo;
            inicio_ = p;
            ultimo_ = {};
            // The grid applies to the corner of the pressed control alone; the others move by the
            // same amount and keep their distances from it.
            origemPrincipal_ = r->Limites().topLeft();
        }
        return;
    }
    if (!alternar)
        desenho_->DesselecionarTudo();
    modo_ = Modo::Laco;
    inicio_ = p;
    // A pen of width 0 stays one pixel wide at any zoom. The scene holds the rectangle until the
    // release deletes it.
    laco_ = cena_->addRect(QRectF(p, p), QPen(Qt::black, 0, Qt::DashLine));
    laco_->setZValue(1e9);
}

void VistaDesenho::mouseMoveEvent(QMouseEvent* e) {
    const QPointF p = mapToScene(e->pos());
    if (ganchos.movimentoMouse)
        ganchos.movimentoMouse(p, e->pos());
    if (Arrastando()) {
        QGraphicsView::mouseMoveEvent(e);
        return;
    }
    // Read before ArrasteConcedido can set alterando_, so the "antes" hooks run once per drag,
    // just ahead of the first change.
    const bool concedido = alterando_ != nullptr;
    switch (modo_) {
    case Modo::Movendo: {
        if (!ArrasteConcedido(e->pos()))
            break;
        if (!concedido && ganchos.antesMover)
            ganchos.antesMover(movendo_);
        // total is the snapped distance since the press and ultimo_ the part already applied. With
        // total at 20 and ultimo_ at 10, the controls move by another 10.
        const QPointF total = desenho_->AlinharNaGrade(origemPrincipal_ + (p - inicio_)) - origemPrincipal_;
        const QPointF delta = total - ultimo_;
        if (!delta.isNull()) {
            for (Controle* c : movendo_)
                c->MoverPor(delta.x(), delta.y());
            ultimo_ = total;
        }
        break;
    }
    case Modo::Esticando:
        if (!ArrasteConcedido(e->pos()))
            break;
        if (!concedido && ganchos.antesRedimensionar)
            ganchos.antesRedimensionar(alvo_);
        Esticar(p);
        break;
    case Modo::Linha:
        // The start stays anchored while the last point follows the mouse.
        linhaNova_->SetPonto(static_cast<int>(linhaNova_->Pontos().size()) - 1,
                             desenho_->AlinharAbaixoNaGrade(p));
        break;
    case Modo::Laco:
        laco_->setRect(QRectF(inicio_, p).normalized());
        break;
    default:
        break;
    }
}

// Tells whether the current drag may change the drawing, asking once when it first goes far
// enough. The distance is in view pixels, so zoom does not affect it: with a drag distance of 10,
// moving 6 across and 3 down gives 9 and still counts as a click. After a refusal the targets are
// dropped and the mode stays Recusado.
bool VistaDesenho::ArrasteConcedido(QPoint vista) {
    if (alterando_)
        return true;
    if (modo_ == Modo::Recusado || (vista - pressao_).manhattanLength() < QApplication::startDragDistance())
        return false;
    alterando_ = PedirAlteracao();
    if (alterando_)
        return true;
    modo_ = Modo::Recusado;
    movendo_.clear();
    alvo_ = nullptr;
    return false;
}

// Finishes a line begun on a link point. Over a point that accepts it the end is anchored; with no
// such point, a line that was refused or is shorter than the tolerance is removed, and a longer
// one keeps a loose end.
void VistaDesenho::TerminarLinha(Desenho* d, QPointF p) {
    Linha* l = linhaNova_;
    linhaNova_ = nullptr;
    // A point near the drop that the rule refuses means the user aimed there: no line.
    bool recusado = false;
    PontoLigacao* destino = d->PontoParaLigar(l, ExtremoDestino, p, AlcancePonto(), &recusado);
    const bool curta = QLineF(l->PontoExtremo(ExtremoOrigem), p).length() < Tolerancia();
    if (!destino && (recusado || curta)) {
        d->Remover(l);
        return;
    }
    if (destino)
        l->Ancorar(ExtremoDestino, destino);
    if (d->ganchos.inserido)
        d->ganchos.inserido(l);
    // The drawing's hook may have removed the line, so the view's hook is called only if it is
    // still there.
    if (d->IndiceDe(l) >= 0 && ganchos.linhaInserida)
        ganchos.linhaInserida(l);
    d->NotificarModificacao();
}

void VistaDesenho::InserirEm(Desenho* d, QPointF p, QPointF fim) {
    // Taking the prototype out ends the insertion: each call of IniciarInsercao places one
    // control.
    std::unique_ptr<Controle> c = std::move(prototipo_);
    viewport()->setCursor(Qt::ArrowCursor);
    modo_ = Modo::Nada;
    if (auto* l = dynamic_cast<Linha*>(c.get())) {
        QVector<QPointF> pts = l->Pontos();
        // Shifts the whole line so that its first point lands on p. Points (0, 0) and (50, 0)
        // placed at (100, 100) become (100, 100) and (150, 100); after a real drag the last one is
        // then set to fim.
        const QPointF deslocamento = p - pts.front();
        for (QPointF& q : pts)
            q += deslocamento;
        if (fim != p)
            pts.back() = fim;
        l->SetPontos(pts);
    } else if (auto* b = dynamic_cast<Bloco*>(c.get())) {
        // A block keeps its own size, with its top left corner at p.
        b->SetLimites(QRectF(p, b->Limites().size()));
    }
    Controle* novo = d->Adicionar(std::move(c));
    d->DesselecionarTudo();
    d->Selecionar(novo);
    if (d->ganchos.inserido)
        d->ganchos.inserido(novo);
    d->NotificarModificacao();
}

void VistaDesenho::mouseReleaseEvent(QMouseEvent* e) {
    if (Arrastando() || e->button() != Qt::LeftButton) {
        QGraphicsView::mouseReleaseEvent(e);
        return;
    }
    const QPointF p = mapToScene(e->pos());
    // The mode and the permission are copied and cleared before anything runs, so a hook that lets
    // further mouse events in finds the view idle.
    const Modo modo = modo_;
    modo_ = Modo::Nada;
    Desenho* const d = alterando_;
    alterando_ = nullptr;
    switch (modo) {
    case Modo::Movendo:
        // A drag that was never granted, or that came back to where it began, reports nothing.
        if (d && !ultimo_.isNull()) {
            if (ganchos.depoisMover)
                ganchos.depoisMover(movendo_);
            d->NotificarModificacao();
        }
        movendo_.clear();
        break;
    case Modo::Esticando:
        if (!d)
            break;
        if (auto* l = dynamic_cast<Linha*>(alvo_)) {
            const bool origem = alca_ == 0, destino = alca_ == l->Pontos().size() - 1;
            if (origem || destino) {
                const Extremo ext = origem ? ExtremoOrigem : ExtremoDestino;
                // An end let go near a link point that accepts it is anchored there; otherwise it
                // stays loose where it was dropped. Unlike a new line, it is not removed after a
                // refusal.
                if (PontoLigacao* pl = d->PontoParaLigar(l, ext, l->PontoExtremo(ext), AlcancePonto()))
                    l->Ancorar(ext, pl);
            }
        }
        if (ganchos.depoisRedimensionar)
            ganchos.depoisRedimensionar(alvo_);
        d->NotificarModificacao();
        alvo_ = nullptr;
        break;
    case Modo::Linha:
        TerminarLinha(d, p);
        break;
    case Modo::Inserindo:
        InserirEm(d, inicio_, d->AlinharAbaixoNaGrade(p));
        break;
    case Modo::Laco: {
        const QRectF r = laco_->rect();
        delete laco_;
        laco_ = nullptr;
        for (int i = 0; i < desenho_->NumControles(); ++i) {
            Controle* c = desenho_->ControleIndice(i);
            // Only visible controls outside any group count, and their bounds must lie wholly
            // inside. They add to whatever selection the press left in place.
            if (!c->GrupoMestre() && c->Visivel() && r.contains(c->Limites()))
                desenho_->Selecionar(c);
        }
        break;
    }
    case Modo::Recusado:
    case Modo::Nada:
        break;
    }
}

void VistaDesenho::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton)
        return;
    Controle* c = desenho_->ControleNoPonto(mapToScene(e->pos()), Tolerancia());
    if (c && ganchos.duploClique)
        ganchos.duploClique(c);
}

void VistaDesenho::contextMenuEvent(QContextMenuEvent* e) {
    Controle* c = desenho_->ControleNoPonto(mapToScene(e->pos()), Tolerancia());
    // The hook also runs over empty space, with a null control.
    if (ganchos.menuContexto)
        ganchos.menuContexto(c, e->globalPos());
}

void VistaDesenho::keyPressEvent(QKeyEvent* e) {
    // The window's hook comes first and can take any key away from the view, the shortcuts below
    // included.
    if (ganchos.tecla && ganchos.tecla(e))
        return;
    // Compares for equality, so Ctrl+Shift+C is not treated as Ctrl+C.
    const bool ctrl = e->modifiers() == Qt::ControlModifier;
    if (e->key() == Qt::Key_Escape) {
        CancelarInsercao();
        return;
    }
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier) {
        if (desenho_->NumSelecionados() == 0)
            return;
        if (Desenho* d = PedirAlteracao())
            d->ApagarSelecao();
        return;
    }
    if (ctrl && (e->key() == Qt::Key_Left || e->key() == Qt::Key_Right || e->key() == Qt::Key_Up ||
                 e->key() == Qt::Key_Down)) {
        const double dx = e->key() == Qt::Key_Left ? -1 : e->key() == Qt::Key_Right ? 1 : 0;
        const double dy = e->key() == Qt::Key_Up ? -1 : e->key() == Qt::Key_Down ? 1 : 0;
        // With nothing movable selected, the window is not asked for permission.
        if (RaizesSelecionadas(*desenho_).empty())
            return;
        Desenho* d = PedirAlteracao();
        if (!d)
            return;
        // The list is built again from the drawing returned, since the request may have changed
        // the selection. Each press moves by one drawing unit and ignores the grid.
        for (Controle* c : RaizesSelecionadas(*d))
            c->MoverPor(dx, dy);
        d->NotificarModificacao();
        return;
    }
    if (ctrl && e->key() == Qt::Key_A) {
        desenho_->SelecionarTudo();
        return;
    }
    if (ctrl && e->key() == Qt::Key_C) {
        CopiarSelecao();
        return;
    }
    if (ctrl && e->key() == Qt::Key_X) {
        RecortarSelecao();
        return;
    }
    if (ctrl && e->key() == Qt::Key_V) {
        Colar();
        return;
    }
    QGraphicsView::keyPressEvent(e);
}

void VistaDesenho::wheelEvent(QWheelEvent* e) {
    if (zoomRoda_ && (e->modifiers() & Qt::ControlModifier)) {
        // Steps by 10 percentage points and leaves the limits to SetZoom.
        SetZoom(zoom_ + (e->angleDelta().y() > 0 ? 10 : -10));
        return;
    }
    QGraphicsView::wheelEvent(e);
}

void VistaDesenho::dragEnterEvent(QDragEnterEvent* e) {
    // Qt sends move events only after the enter event was accepted, so both put the same question
    // to the hook.
    dragMoveEvent(e);
}

void VistaDesenho::dragMoveEvent(QDragMoveEvent* e) {
    if (ganchos.aceitarArraste && ganchos.aceitarArraste(e))
        e->acceptProposedAction();
    else
        e->ignore();
}

void VistaDesenho::dropEvent(QDropEvent* e) {
    if (ganchos.soltar) {
        // The hook gets the drop position in scene coordinates, so zoom and scrolling are already
        // accounted for.
        ganchos.soltar(e, mapToScene(e->position().toPoint()));
        e->acceptProposedAction();
    }
}

} // namespace dgr
