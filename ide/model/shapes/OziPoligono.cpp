/*
 * Stores the corners in points_ and hands out lista_, a copy filled on demand, as the path.
 * Whatever changes points_ must clear or refill lista_, or the old outline stays in use.
 * CriarDeLinhas splits drawing coordinates into limits and corners relative to them.
 */
#include "OziPoligono.h"

#include "diagram/Desenho.h"
#include "diagram/EscritorJson.h"
#include "diagram/LeitorJson.h"
#include "diagram/Linha.h"

#include <algorithm>

OziPoligono::OziPoligono() {
    SetLimites(QRectF(0, 0, 100, 100));
}

void OziPoligono::SetPoints(const QVector<QPointF>& p) {
    points_ = p;
    lista_.clear();
    Alterado();
}

void OziPoligono::CriarDeLinhas(const std::vector<dgr::Linha*>& linhas) {
    QVector<QPointF> pts;
    for (const dgr::Linha* l : linhas)
        if (l)
            pts += l->Pontos();
    // Returns before pts[0] is read; limits, corners and lines stay as they were.
    if (pts.isEmpty())
        return;
    double minX = pts[0].x(), maxX = minX, minY = pts[0].y(), maxY = minY;
    for (const QPointF& p : pts) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    // Points all on one vertical or horizontal have no extent there; a span of 1 keeps them finite.
    const double spanX = maxX > minX ? maxX - minX : 1;
    const double spanY = maxY > minY ? maxY - minY : 1;
    // With x from 10 to 110 and y from 20 to 220, the point (60, 220) becomes (50, 100).
    for (QPointF& p : pts)
        p = QPointF((p.x() - minX) * 100 / spanX, (p.y() - minY) * 100 / spanY);
    lista_ = pts;
    SetLimites(QRectF(minX, minY, spanX, spanY));
    // The points are already copied, so the lines can go; callers must not use those pointers
    // afterwards.
    for (dgr::Linha* l : linhas)
        if (l && l->DesenhoDono())
            l->DesenhoDono()->Remover(l);
    points_ = pts;
    Alterado();
}

dgr::Caminho OziPoligono::CaminhoBloco() const {
    if (lista_.isEmpty())
        lista_ = points_;
    dgr::Caminho c;
    c.pontos = lista_;
    return c;
}

void OziPoligono::EscreverPropriedades(dgr::ObjetoOpcional& o, const dgr::Controle& padrao) const {
    if (points_ == static_cast<const OziPoligono&>(padrao).points_)
        return;
    dgr::EscritorJson& w = o.Chave("points").AbrirLista();
    for (const QPointF& p : points_)
        w.Ponto(p);
    w.FecharLista();
}

void OziPoligono::LerPropriedades(const dgr::LeitorJson& o) {
    if (!o.Tem("points"))
        return;
    points_.clear();
    for (const dgr::ValorJson v : o.Lista("points"))
        points_.push_back(o.Ponto(v, "points"));
    lista_.clear();
}
