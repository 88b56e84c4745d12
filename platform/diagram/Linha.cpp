/*
 * Keeps a line as handle points and derives from them the path that bounds, hit tests and drawing
 * share; the curved kinds replace only that path, while LinhaLateral rewrites the points
 * themselves. An anchor is recorded twice, in the line and in the link point's list, and both
 * records must change together. SeguirAncora pulls an anchored end back onto its link point after
 * the points change, and being virtual it is also where LinhaLateral routes anew. Changes are
 * reported to the owning drawing when there is one.
 */
#include "diagram/Linha.h"

#include "diagram/Desenho.h"
#include "diagram/EscritorJson.h"
#include "diagram/LeitorJson.h"
#include "diagram/Tela.h"

#include <algorithm>
#include <cmath>

namespace dgr {

namespace {

// Straight pieces per curve; the loops include both ends, so a path has 33 points.
constexpr int PassosCurva = 32;

// Projects p onto the segment and clamps to its ends; a segment of zero length measures to a. For
// p (12, 3) and a segment from (0, 0) to (10, 0), t is 1.2, clamped to 1, and the distance is the
// root of 13.
double DistanciaSegmento(QPointF p, QPointF a, QPointF b) {
    const QPointF ab = b - a;
    const double l2 = QPointF::dotProduct(ab, ab);
    double t = l2 > 0 ? QPointF::dotProduct(p - a, ab) / l2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF q = a + ab * t - p;
    return std::sqrt(QPointF::dotProduct(q, q));
}

// Unit direction in which a line leaves a link point, or none.
QPointF DirecaoOrientacao(int o) {
    // Up is negative because y grows downwards. The null vector leaves the choice of direction to
    // Rotear.
    switch (o) {
    case OrientacaoCima:
        return {0, -1};
    case OrientacaoBaixo:
        return {0, 1};
    case OrientacaoEsquerda:
        return {-1, 0};
    case OrientacaoDireita:
        return {1, 0};
    default:
        return {0, 0};
    }
}

bool Horizontal(QPointF d) {
    return d.y() == 0 && d.x() != 0;
}

} // namespace

Linha::Linha() {
    pontos_ = {QPointF(0, 0), QPointF(64, 0)};
}

// The link points must drop their entries, or they would keep pointers to a destroyed line.
// Desancorar would do that too, but would also notify the drawing of a line already being
// destroyed.
Linha::~Linha() {
    for (int e = 0; e < 2; ++e)
        if (ancora_[e]) {
            auto& v = ancora_[e]->ancoradas_;
            v.erase(std::remove(v.begin(), v.end(), LinhaAncorada{this, static_cast<Extremo>(e)}), v.end());
            ancora_[e] = nullptr;
        }
}

void Linha::SetPontos(const QVector<QPointF>& pontos) {
    if (pontos.size() < MinimoPontos())
        return;
    pontos_ = pontos;
    // Anchors win over the given end points. On an anchored LinhaLateral this also routes anew,
    // replacing the given inner points.
    for (int e = 0; e < 2; ++e)
        if (ancora_[e])
            SeguirAncora(static_cast<Extremo>(e));
    Alterado();
}

void Linha::SetPonto(int i, QPointF p) {
    if (i < 0 || i >= pontos_.size())
        return;
    QVector<QPointF> pts = pontos_;
    pts[i] = p;
    SetPontos(pts);
}

void Linha::Ancorar(Extremo e, PontoLigacao* p) {
    if (ancora_[e] == p)
        return;
    // Clears the old link point's entry before the new one is recorded; with a null p the call
    // amounts to detaching.
    Desancorar(e);
    if (!p)
        return;
    ancora_[e] = p;
    p->ancoradas_.push_back({this, e});
    SeguirAncora(e);
    Alterado();
}

// Needs a non-null p and an end not yet anchored, since an earlier link point would keep its
// entry.
void Linha::AncorarSemSeguir(Extremo e, PontoLigacao* p) {
    ancora_[e] = p;
    p->ancoradas_.push_back({this, e});
}

void Linha::Desancorar(Extremo e) {
    PontoLigacao* p = ancora_[e];
    if (!p)
        return;
    auto& v = p->ancoradas_;
    v.erase(std::remove(v.begin(), v.end(), LinhaAncorada{this, e}), v.end());
    ancora_[e] = nullptr;
    if (DesenhoDono())
        DesenhoDono()->NotificarAlteracao(this);
}

void Linha::SeguirAncora(Extremo e) {
    if (!ancora_[e])
        return;
    const QPointF p = ancora_[e]->PosicaoDesenho();
    QPointF& alvo = e == ExtremoOrigem ? pontos_.front() : pontos_.back();
    // An end already in place causes no notification.
    if (alvo == p)
        return;
    alvo = p;
    if (DesenhoDono())
        DesenhoDono()->NotificarAlteracao(this);
}

QRectF Linha::Limites() const {
    // Uses the path rather than the handles, so the bulge of an arc counts.
    return LimitesPontos(Trajeto());
}

void Linha::MoverPor(double dx, double dy) {
    if (dx == 0 && dy == 0)
        return;
    for (QPointF& p : pontos_)
        p += QPointF(dx, dy);
    // Anchored ends return to their link points, so a line anchored at both ends shifts only its
    // inner points.
    for (int e = 0; e < 2; ++e)
        SeguirAncora(static_cast<Extremo>(e));
    Alterado();
}

bool Linha::Contem(QPointF p, double tolerancia) const {
    const QVector<QPointF> t = Trajeto();
    // The stroke covers half its width on each side of the path: tolerance 3 and width 4 reach 5
    // units.
    const double limite = tolerancia + CanetaControle().largura / 2;
    for (int i = 1; i < t.size(); ++i)
        if (DistanciaSegmento(p, t[i - 1], t[i]) <= limite)
            return true;
    return false;
}

void Linha::Desenhar(Tela& tela) const {
    tela.DefinirCaneta(Selecionado() ? CanetaSelecao() : CanetaControle());
    tela.DefinirPincel(CorNenhuma, 100);
    tela.Polilinha(Trajeto());
}

void Linha::EscreverGeometria(ObjetoOpcional& o, const Controle& padrao) const {
    // The cast is unchecked, so padrao must be a Linha. Points equal to its own are left out, and
    // LerGeometria then leaves the line's points as they are.
    if (pontos_ == static_cast<const Linha&>(padrao).pontos_)
        return;
    EscritorJson& w = o.Chave("pontos").AbrirLista();
    for (const QPointF& p : pontos_)
        w.Ponto(p);
    w.FecharLista();
}

void Linha::LerGeometria(const LeitorJson& o) {
    if (!o.Tem("pontos"))
        return;
    QVector<QPointF> pts;
    for (const ValorJson v : o.Lista("pontos"))
        pts.push_back(o.Ponto(v, "pontos"));
    if (pts.size() < MinimoPontos())
        o.Falhar(QStringLiteral("a linha precisa de pelo menos %1 pontos").arg(MinimoPontos()));
    // Stored directly, without SetPontos, so anchors are not followed and no change is reported.
    pontos_ = pts;
}

void Linha::EscreverEstilo(ObjetoOpcional& o, const Controle& padrao) const {
    Controle::EscreverEstilo(o, padrao);
    if (segMin_ != static_cast<const Linha&>(padrao).segMin_)
        o.Chave("segmentoMinimo").Numero(segMin_);
}

void Linha::LerEstilo(const LeitorJson& o) {
    Controle::LerEstilo(o);
    segMin_ = o.Coordenada("segmentoMinimo", segMin_);
}

void LinhaLateral::SeguirAncora(Extremo e) {
    Linha::SeguirAncora(e);
    // Runs even if the end did not move, so MoverPor also routes a line that has no anchors.
    Rotear();
}

void LinhaLateral::Rotear() {
    const QPointF s = pontos_.front(), t = pontos_.back();
    const QPointF delta = t - s;
    // Gives the exit direction and whether a link point fixed it. Otherwise the line heads for the
    // other end along the longer axis, horizontally on a tie.
    auto direcao = [&](Extremo e, QPointF rumo) {
        const PontoLigacao* p = Ancora(e);
        const QPointF d = p ? DirecaoOrientacao(p->Orientacao()) : QPointF();
        if (!d.isNull())
            return std::pair{d, true};
        if (std::abs(rumo.x()) >= std::abs(rumo.y()))
            return std::pair{QPointF(rumo.x() < 0 ? -1 : 1, 0), false};
        return std::pair{QPointF(0, rumo.y() < 0 ? -1 : 1), false};
    };
    const auto [ds, fixoS] = direcao(ExtremoOrigem, delta);
    const auto [dt, fixoT] = direcao(ExtremoDestino, -delta);
    // Only fixed exits get a stub of the minimum length. From (0, 0) leaving right to (100, 50)
    // leaving left, with minimum 8, a is (8, 0), b is (92, 50) and the middle run is at x = 50.
    // After cleaning, (0, 0), (50, 0), (50, 50), (100, 50) remain.
    const QPointF a = s + ds * (fixoS ? SegmentoMinimo() : 0);
    const QPointF b = t + dt * (fixoT ? SegmentoMinimo() : 0);

    QVector<QPointF> r{s, a};
    const double mx = (a.x() + b.x()) / 2, my = (a.y() + b.y()) / 2;
    if (Horizontal(ds) && Horizontal(dt)) {
        // A middle run that would turn back over an end's exit goes across instead.
        if ((mx - a.x()) * ds.x() >= 0 && (mx - b.x()) * dt.x() >= 0)
            r << QPointF(mx, a.y()) << QPointF(mx, b.y());
        else
            r << QPointF(a.x(), my) << QPointF(b.x(), my);
    } else if (!Horizontal(ds) && !Horizontal(dt)) {
        // Same test with the axes swapped: the middle run is horizontal at my, or vertical at mx
        // if my lies behind either exit.
        if ((my - a.y()) * ds.y() >= 0 && (my - b.y()) * dt.y() >= 0)
            r << QPointF(a.x(), my) << QPointF(b.x(), my);
        else
            r << QPointF(mx, a.y()) << QPointF(mx, b.y());
    } else if (Horizontal(ds)) {
        // One horizontal and one vertical exit need just one corner, where the two runs cross.
        r << QPointF(b.x(), a.y());
    } else {
        r << QPointF(a.x(), b.y());
    }
    r << b << t;

    // Drop repeated points and points in the middle of a straight run.
    QVector<QPointF> limpo;
    for (const QPointF& p : r) {
        if (!limpo.isEmpty() && limpo.back() == p)
            continue;
        if (limpo.size() >= 2) {
            const QPointF& p0 = limpo[limpo.size() - 2];
            const QPointF& p1 = limpo.back();
            if ((p0.x() == p1.x() && p1.x() == p.x()) || (p0.y() == p1.y() && p1.y() == p.y()))
                limpo.back() = p;
            else
                limpo.push_back(p);
        } else {
            limpo.push_back(p);
        }
    }
    // Coinciding ends without stubs collapse to one point, but a line needs two.
    if (limpo.size() < 2)
        limpo = {s, t};
    // An unchanged route stays silent, which spares the drawing needless notifications.
    if (limpo == pontos_)
        return;
    pontos_ = limpo;
    if (DesenhoDono())
        DesenhoDono()->NotificarAlteracao(this);
}

Arco::Arco() {
    pontos_ = {QPointF(0, 0), QPointF(32, -16), QPointF(64, 0)};
}

QVector<QPointF> Arco::Trajeto() const {
    const QPointF p0 = pontos_.front(), p1 = pontos_[pontos_.size() / 2], p2 = pontos_.back();
    const double d =
        2 * (p0.x() * (p1.y() - p2.y()) + p1.x() * (p2.y() - p0.y()) + p2.x() * (p0.y() - p1.y()));
    // Points on one straight line have no circle, and dividing by d would fail, so the path stays
    // a polyline. The default points give d = 2048, centre (32, 24) and radius 40.
    if (std::abs(d) < 1e-9)
        return {p0, p1, p2};
    auto q = [](QPointF p) { return p.x() * p.x() + p.y() * p.y(); };
    const QPointF c((q(p0) * (p1.y() - p2.y()) + q(p1) * (p2.y() - p0.y()) + q(p2) * (p0.y() - p1.y())) / d,
                    (q(p0) * (p2.x() - p1.x()) + q(p1) * (p0.x() - p2.x()) + q(p2) * (p1.x() - p0.x())) / d);
    const double raio = std::hypot(p0.x() - c.x(), p0.y() - c.y());
    auto ang = [&](QPointF p) { return std::atan2(p.y() - c.y(), p.x() - c.x()); };
    const double a0 = ang(p0), a1 = ang(p1), a2 = ang(p2);
    // fmod keeps the sign of its argument; adding a full turn and reducing again brings the angle
    // into one positive turn.
    auto norm = [](double a) { return std::fmod(std::fmod(a, 2 * M_PI) + 2 * M_PI, 2 * M_PI); };
    // Sweep from p0 to p2 in the direction that passes p1.
    double varredura = norm(a2 - a0);
    // If p1 lies beyond p2 when turning with growing angles, the arc must run the other way, hence
    // the negative sweep.
    if (norm(a1 - a0) > varredura)
        varredura -= 2 * M_PI;
    QVector<QPointF> r;
    for (int i = 0; i <= PassosCurva; ++i) {
        const double a = a0 + varredura * i / PassosCurva;
        r.push_back({c.x() + raio * std::cos(a), c.y() + raio * std::sin(a)});
    }
    // Restores the exact ends, which sine and cosine only approximate, so the path meets its link
    // points.
    r.front() = p0;
    r.back() = p2;
    return r;
}

Bezier::Bezier() {
    pontos_ = {QPointF(0, 0), QPointF(21, -20), QPointF(43, 20), QPointF(64, 0)};
}

QVector<QPointF> Bezier::Trajeto() const {
    // The controls are the second and the second-to-last points, so with more than four points
    // those between them have no effect.
    const QPointF p0 = pontos_[0], p1 = pontos_[1], p2 = pontos_[pontos_.size() - 2], p3 = pontos_.back();
    QVector<QPointF> r;
    for (int i = 0; i <= PassosCurva; ++i) {
        const double t = static_cast<double>(i) / PassosCurva, u = 1 - t;
        // The four weights add up to 1; t = 0 gives p0 and t = 1 gives p3. With the default
        // points, t = 0.5 gives (32, 0).
        r.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
    }
    return r;
}

} // namespace dgr
