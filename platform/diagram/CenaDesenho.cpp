#include "diagram/CenaDesenho.h"

#include "diagram/Bloco.h"
#include "diagram/Grupo.h"
#include "diagram/Linha.h"
#include "diagram/TelaQt.h"

#include <QGraphicsItem>
#include <QPainter>
#include <QPrinter>
#include <QStyleOptionGraphicsItem>

#include <algorithm>
#include <cmath>
#include <utility>

namespace dgr {

namespace {
constexpr double MargemItem = 6;
constexpr double LadoAlca = 6;
// Widest and tallest image the drawing is rendered into: 1 GiB of colour, and inside the raster
// painter's coordinate range.
constexpr double LadoMaximoImagem = 16384;
// A printed page is drawn through an image of at most this many pixels.
constexpr double PixelsMaximosImpressao = 16e6;
// Grid dots and page lines closer than this on the screen are not drawn.
constexpr double PassoMinimoTela = 4;
// Text cells whose font would be smaller than this on the screen, in pixels, are not drawn.
constexpr double TextoMinimoTela = 3;

// A selected control's frame.
void DesenharMoldura(QPainter* p, const QRectF& r) {
    // On the outermost rows and columns of pixels the control covers: a line on its bounds would
    // be smeared over two pixels, the outer one past the control's right and bottom edges.
    const QTransform t = p->worldTransform();
    if (t.type() > QTransform::TxScale) {
        p->drawRect(r);
        return;
    }
    const QRectF tela = t.mapRect(r);
    const double x0 = std::round(tela.left()), y0 = std::round(tela.top());
    const double x1 = std::max(x0, std::round(tela.right()) - 1),
                 y1 = std::max(y0, std::round(tela.bottom()) - 1);
    // A one-pixel line through the pixels' centres fills them whole.
    p->setWorldTransform(QTransform());
    p->drawRect(QRectF(QPointF(x0 + 0.5, y0 + 0.5), QPointF(x1 + 0.5, y1 + 0.5)));
    p->setWorldTransform(t);
}
} // namespace

class ItemControle : public QGraphicsItem {
public:
    ItemControle(CenaDesenho* cena, const Controle* c) : cena_(cena), c_(c) {}
    // Asked for every item at every paint: a group's or a line's bounds are worked out only after
    // a change, not thousands of times a frame.
    QRectF boundingRect() const override {
        if (!limitesValidos_) {
            limites_ = c_->Limites().adjusted(-MargemItem, -MargemItem, MargemItem, MargemItem);
            limitesValidos_ = true;
        }
        return limites_;
    }
    void paint(QPainter* p, const QStyleOptionGraphicsItem*, QWidget*) override {
        cena_->PintarControle(c_, p);
    }
    // The old bounds are handed to the scene first; the new ones are worked out when next asked,
    // since a line reports a move before it routes its corners. Bounds not asked for since the
    // last change were announced already: a group told once per member is told once.
    void Mudou() {
        if (!limitesValidos_)
            return;
        prepareGeometryChange();
        update();
        limitesValidos_ = false;
    }

private:
    CenaDesenho* cena_;
    const Controle* c_;
    mutable QRectF limites_;
    mutable bool limitesValidos_ = false;
};

// The drawing's origin, always inside the scene: the view lays the scene out from its top-left
// corner, and a scene that began at its first control would put that control in the view's corner
// whatever point it was dropped on.
class ItemOrigem : public QGraphicsItem {
public:
    ItemOrigem() {
        setFlag(ItemHasNoContents);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    QRectF boundingRect() const override { return QRectF(0, 0, 1, 1); }
    void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
};

CenaDesenho::CenaDesenho(const Desenho* desenho, QObject* pai) : QGraphicsScene(pai), desenho_(desenho) {
    RegistrarSubstitutosFontes();
    // Indexed: a paint visits the controls in view, not all of them. Items hand the index the
    // bounds it filed them under before a change (ItemControle::Mudou).
    setItemIndexMethod(QGraphicsScene::BspTreeIndex);
    desenho_->AddObservador(this);
    Reconstruir();
}

CenaDesenho::~CenaDesenho() {
    desenho_->RemoverObservador(this);
    clear();
}

void CenaDesenho::Reconstruir() {
    ++versao_;
    clear();
    itens_.clear();
    addItem(new ItemOrigem);
    for (int i = 0; i < desenho_->NumControles(); ++i)
        Incluir(desenho_->ControleIndice(i));
    OrdemAlterada();
}

void CenaDesenho::ControleInserido(Controle* c) {
    Incluir(c);
}

void CenaDesenho::Incluir(const Controle* c) {
    ++versao_;
    auto* item = new ItemControle(this, c);
    item->setZValue(desenho_->NumControles());
    addItem(item);
    itens_.insert(c, item);
}

void CenaDesenho::ControleRemovido(Controle* c) {
    ++versao_;
    if (ItemControle* item = itens_.take(c)) {
        removeItem(item);
        delete item;
    }
}

void CenaDesenho::ControleAlterado(Controle* c) {
    ++versao_;
    if (ItemControle* item = itens_.value(c))
        item->Mudou();
    // A member that changes changes the bounds of the groups around it.
    for (const Grupo* g = std::as_const(*c).GrupoMestre(); g; g = g->GrupoMestre())
        if (ItemControle* item = itens_.value(g))
            item->Mudou();
}

void CenaDesenho::OrdemAlterada() {
    ++versao_;
    for (int i = 0; i < desenho_->NumControles(); ++i)
        if (ItemControle* item = itens_.value(desenho_->ControleIndice(i)))
            item->setZValue(i);
    update();
}

void CenaDesenho::DesenhoRecarregado() {
    Reconstruir();
}

void CenaDesenho::PintarControle(const Controle* c, QPainter* p) {
    if (!c->Visivel())
        return;
    p->save();
    if (ganchosPintura.desenharControle)
        ganchosPintura.desenharControle(c, p, [&] { DesenharPadrao(c, p); });
    else
        DesenharPadrao(c, p);
    p->restore();
}

void CenaDesenho::DesenharPadrao(const Controle* c, QPainter* p) {
    p->setRenderHint(QPainter::Antialiasing);
    TelaQt tela(p);
    auto* bloco = dynamic_cast<const Bloco*>(c);
    auto* grupo = dynamic_cast<const Grupo*>(c);
    if (bloco && !grupo && c->Sombra()) {
        p->save();
        p->translate(4, 4);
        tela.DefinirCaneta({0, 0, CanetaNenhuma});
        tela.DefinirPincel(0x808080, 50);
        tela.Poligono(bloco->Contorno());
        p->restore();
    }
    c->Desenhar(tela);
    // Text below a few pixels is unreadable and costs as much as readable text.
    if (bloco &&
        bloco->FonteControle().tamanho * 96.0 / 72.0 * std::abs(p->transform().m11()) >= TextoMinimoTela)
        bloco->DesenharCelulas(tela);
    for (int i = 0; i < c->NumPontos(); ++i) {
        const PontoLigacao* pl = c->Ponto(i);
        if (ganchosPintura.desenharPonto && ganchosPintura.desenharPonto(pl, p))
            continue;
        if (!mostrarPontos || renderizando_)
            continue;
        const QPointF q = pl->PosicaoDesenho();
        p->setPen(QPen(QColor(0, 0, 160), 0));
        p->drawLine(q + QPointF(-2, -2), q + QPointF(2, 2));
        p->drawLine(q + QPointF(-2, 2), q + QPointF(2, -2));
    }
    if (!c->Selecionado() || renderizando_)
        return;
    p->setPen(QPen(Qt::black, 0, grupo ? Qt::DashLine : Qt::SolidLine));
    p->setBrush(Qt::NoBrush);
    if (grupo || c->AlcasOcultas()) {
        DesenharMoldura(p, c->Limites());
        return;
    }
    p->setBrush(QColor(0, 120, 215));
    if (auto* l = dynamic_cast<const Linha*>(c)) {
        for (const QPointF& q : l->Pontos())
            p->drawRect(QRectF(q.x() - LadoAlca / 2, q.y() - LadoAlca / 2, LadoAlca, LadoAlca));
        return;
    }
    const QRectF r = c->Limites();
    for (double fx : {0.0, 0.5, 1.0})
        for (double fy : {0.0, 0.5, 1.0})
            if (fx != 0.5 || fy != 0.5)
                p->drawRect(QRectF(r.left() + r.width() * fx - LadoAlca / 2,
                                   r.top() + r.height() * fy - LadoAlca / 2, LadoAlca, LadoAlca));
}

QRectF CenaDesenho::LimitesGuardados(const Controle* c) const {
    const ItemControle* item = itens_.value(c);
    return item ? item->boundingRect().adjusted(MargemItem, MargemItem, -MargemItem, -MargemItem)
                : c->Limites();
}

void CenaDesenho::drawBackground(QPainter* p, const QRectF& r) {
    p->fillRect(r, CorQt(desenho_->CorFundo()));
    const double escala = p->transform().m11();
    const Grade& g = desenho_->GradeDesenho();
    if (g.visivel && !renderizando_ && g.x > 0 && g.y > 0) {
        if (g.x * escala >= PassoMinimoTela && g.y * escala >= PassoMinimoTela) {
            p->setPen(QPen(CorQt(g.cor), 0));
            const double x0 = std::floor(r.left() / g.x) * g.x, y0 = std::floor(r.top() / g.y) * g.y;
            if (g.estilo == 1) {
                for (double x = x0; x <= r.right(); x += g.x)
                    p->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
                for (double y = y0; y <= r.bottom(); y += g.y)
                    p->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
            } else {
                QVector<QPointF> pontos;
                for (double x = x0; x <= r.right(); x += g.x)
                    for (double y = y0; y <= r.bottom(); y += g.y)
                        pontos.push_back({x, y});
                p->drawPoints(pontos.data(), static_cast<int>(pontos.size()));
            }
        }
    }
    const Pagina& pg = desenho_->PaginaDesenho();
    if (pg.mostrar && !renderizando_ && pg.largura * escala >= PassoMinimoTela &&
        pg.altura * escala >= PassoMinimoTela) {
        p->setPen(QPen(Qt::gray, 0, Qt::DashLine));
        const double x0 = std::floor(r.left() / pg.largura) * pg.largura;
        const double y0 = std::floor(r.top() / pg.altura) * pg.altura;
        for (double x = x0; x <= r.right(); x += pg.largura)
            p->drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        for (double y = y0; y <= r.bottom(); y += pg.altura)
            p->drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
    }
    if (ganchosPintura.antesPintar)
        ganchosPintura.antesPintar(p, r);
}

void CenaDesenho::drawForeground(QPainter* p, const QRectF& r) {
    if (ganchosPintura.depoisPintar)
        ganchosPintura.depoisPintar(p, r);
}

QImage CenaDesenho::RenderizarImagem(double escala, double margem) {
    QRectF origem = desenho_->LimitesTotais().adjusted(-margem, -margem, margem, margem);
    if (origem.isEmpty())
        origem = QRectF(0, 0, 16, 16);
    const QSizeF pixels = origem.size() * escala;
    if (!(pixels.width() <= LadoMaximoImagem && pixels.height() <= LadoMaximoImagem))
        return {};
    const QSize tamanho(pixels.toSize().expandedTo(QSize(1, 1)));
    QImage img(tamanho, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    renderizando_ = true;
    render(&p, QRectF(QPointF(0, 0), QSizeF(tamanho)), origem);
    renderizando_ = false;
    return img;
}

bool CenaDesenho::Imprimir(QPaintDevice* impressora) {
    QPainter p;
    if (!impressora || !p.begin(impressora))
        return false;
    const QRectF origem = desenho_->LimitesTotais().adjusted(-8, -8, 8, 8);
    const QRectF pagina = p.viewport();
    if (origem.isEmpty() || pagina.isEmpty())
        return p.end();
    const double escala = std::min(pagina.width() / origem.width(), pagina.height() / origem.height());
    // Texts are sized in points: drawn straight on a device of another resolution (a printer) they
    // would be scaled twice. The drawing is made as the screen shows it, at up to the device's
    // resolution, and laid on the page.
    const double limite = std::sqrt(PixelsMaximosImpressao / (origem.width() * origem.height()));
    const QImage imagem = RenderizarImagem(std::min(escala, limite), 8);
    if (imagem.isNull()) {
        p.end();
        return false;
    }
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(pagina.topLeft(), origem.size() * escala), imagem);
    return p.end();
}

} // namespace dgr
